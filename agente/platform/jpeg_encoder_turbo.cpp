// The Linux encoder: libjpeg-turbo's TurboJPEG API (SIMD), reading the BGRA picture as is.
#include <turbojpeg.h>

#include "agente/platform/image.h"
#include "agente/platform/jpeg_encoder.h"

namespace tavelo::agente {

namespace {

class TurboJpeg final : public IJpeg {
 public:
  TurboJpeg() : handle_(tjInitCompress()) {}
  ~TurboJpeg() override {
    if (handle_) tjDestroy(handle_);
  }
  TurboJpeg(const TurboJpeg&) = delete;
  TurboJpeg& operator=(const TurboJpeg&) = delete;

  Result<std::string> encode(const Image& image, int quality) override {
    if (!handle_) return Failure{"jpeg: codificador indisponivel"};
    if (image.width <= 0 || image.height <= 0 || image.bgra.size() < std::size_t(image.width) * image.height * 4)
      return Failure{"jpeg: imagem vazia"};
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // 4:2:0 keeps frames small; the screen's text stays readable at the qualities used.
    int rc = tjCompress2(handle_, image.bgra.data(), image.width, 0, image.height, TJPF_BGRX, &out, &size,
                         TJSAMP_420, quality, TJFLAG_FASTDCT);
    Result<std::string> jpeg = rc == 0 ? Result<std::string>(std::string(reinterpret_cast<const char*>(out), size))
                                       : Failure{std::string("jpeg: ") + tjGetErrorStr2(handle_)};
    tjFree(out);
    return jpeg;
  }

 private:
  tjhandle handle_;
};

}  // namespace

std::unique_ptr<IJpeg> makeJpegEncoder() { return std::make_unique<TurboJpeg>(); }

}  // namespace tavelo::agente
