// The Windows decoder: the Windows Imaging Component reading the bytes where they are, converted
// to 32-bit BGRA.
#include <objbase.h>
#include <wincodec.h>

#include "agente/platform/image.h"
#include "agente/platform/jpeg_decoder.h"
#include "agente/platform/win32/com_apartment.h"
#include "agente/platform/win32/com_ptr.h"

namespace tavelo::agente {

namespace {

using win32::ComApartment;
using win32::ComPtr;

// The first frame of one image, with what keeps it readable.
struct OpenImage {
  ComPtr<IWICStream> stream;
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> frame;
};

class WicDecoder final : public IJpegDecoder {
 public:
  WicDecoder() {
    CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(factory_.put()));
  }

  std::optional<PictureSize> readSize(std::string_view jpeg) override {
    OpenImage image;
    UINT width = 0, height = 0;
    if (!open(jpeg, image) || FAILED(image.frame->GetSize(&width, &height))) return std::nullopt;
    return PictureSize{int(width), int(height)};
  }

  std::optional<Image> decode(std::string_view jpeg) override {
    OpenImage source;
    ComPtr<IWICFormatConverter> converter;
    UINT width = 0, height = 0;
    if (!open(jpeg, source) || FAILED(source.frame->GetSize(&width, &height)) || width == 0 || height == 0 ||
        FAILED(factory_->CreateFormatConverter(converter.put())) ||
        FAILED(converter->Initialize(source.frame.get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone,
                                     nullptr, 0.0, WICBitmapPaletteTypeCustom)))
      return std::nullopt;
    Image image;
    image.width = int(width);
    image.height = int(height);
    image.bgra.resize(std::size_t(width) * height * 4);
    if (FAILED(converter->CopyPixels(nullptr, width * 4, UINT(image.bgra.size()), image.bgra.data())))
      return std::nullopt;
    return image;
  }

 private:
  bool open(std::string_view jpeg, OpenImage& image) {
    if (!factory_.get() || jpeg.empty() || jpeg.size() > 0x7fffffff) return false;
    auto* bytes = reinterpret_cast<BYTE*>(const_cast<char*>(jpeg.data()));  // read only
    return SUCCEEDED(factory_->CreateStream(image.stream.put())) &&
           SUCCEEDED(image.stream->InitializeFromMemory(bytes, DWORD(jpeg.size()))) &&
           SUCCEEDED(factory_->CreateDecoderFromStream(image.stream.get(), &GUID_ContainerFormatJpeg,
                                                       WICDecodeMetadataCacheOnDemand, image.decoder.put())) &&
           SUCCEEDED(image.decoder->GetFrame(0, image.frame.put()));
  }

  ComApartment com_;  // first in, last out
  ComPtr<IWICImagingFactory> factory_;
};

}  // namespace

std::unique_ptr<IJpegDecoder> makeJpegDecoder() { return std::make_unique<WicDecoder>(); }

}  // namespace tavelo::agente
