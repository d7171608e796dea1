// The Linux decoder: libjpeg-turbo's TurboJPEG API, straight into BGRA.
#include <turbojpeg.h>

#include "agente/platform/image.h"
#include "agente/platform/jpeg_decoder.h"

namespace tavelo::agente {

namespace {

class TurboDecoder final : public IJpegDecoder {
 public:
  TurboDecoder() : handle_(tjInitDecompress()) {}
  ~TurboDecoder() override {
    if (handle_) tjDestroy(handle_);
  }
  TurboDecoder(const TurboDecoder&) = delete;
  TurboDecoder& operator=(const TurboDecoder&) = delete;

  std::optional<PictureSize> readSize(std::string_view jpeg) override {
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    if (!handle_ || jpeg.empty() ||
        tjDecompressHeader3(handle_, bytes(jpeg), static_cast<unsigned long>(jpeg.size()), &width, &height, &subsampling,
                            &colourspace) != 0)
      return std::nullopt;
    return PictureSize{width, height};
  }

  std::optional<Image> decode(std::string_view jpeg) override {
    auto size = readSize(jpeg);
    if (!size || size->width <= 0 || size->height <= 0) return std::nullopt;
    Image image;
    image.width = size->width;
    image.height = size->height;
    image.bgra.resize(std::size_t(image.width) * image.height * 4);
    // TJPF_BGRA sets the fourth byte to 255 (opaque). A cut or damaged image fails as a whole
    // rather than showing half a grey picture.
    if (tjDecompress2(handle_, bytes(jpeg), static_cast<unsigned long>(jpeg.size()), image.bgra.data(), image.width, 0,
                      image.height, TJPF_BGRA, TJFLAG_FASTDCT) != 0)
      return std::nullopt;
    return image;
  }

 private:
  static const unsigned char* bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

  tjhandle handle_;
};

}  // namespace

std::unique_ptr<IJpegDecoder> makeJpegDecoder() { return std::make_unique<TurboDecoder>(); }

}  // namespace tavelo::agente
