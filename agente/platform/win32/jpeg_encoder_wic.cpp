// The Windows encoder: the system's Windows Imaging Component, fed the BGRA picture through an
// in-memory stream.
#include <objbase.h>
#include <wincodec.h>
#include <shlwapi.h>

#include <cstdio>

#include "agente/platform/image.h"
#include "agente/platform/jpeg_encoder.h"
#include "agente/platform/win32/com_apartment.h"
#include "agente/platform/win32/com_ptr.h"

namespace tavelo::agente {

namespace {

using win32::ComPtr;

std::string hresultText(const char* step, HRESULT hr) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "jpeg: %s: 0x%08lX", step, static_cast<unsigned long>(hr));
  return buf;
}

class WicJpeg final : public IJpeg {
 public:
  Result<std::string> encode(const Image& image, int quality) override {
    if (image.width <= 0 || image.height <= 0 || image.bgra.size() < std::size_t(image.width) * image.height * 4)
      return Failure{"jpeg: imagem vazia"};
    HRESULT hr = S_OK;
    const char* step = "";
    std::string jpeg;
    auto check = [&](const char* what, HRESULT result) {
      step = what;
      hr = result;
      return SUCCEEDED(hr);
    };
    ComPtr<IWICImagingFactory> factory;
    ComPtr<IStream> stream;
    ComPtr<IWICBitmapEncoder> encoder;
    ComPtr<IWICBitmapFrameEncode> frame;
    ComPtr<IPropertyBag2> options;
    WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
    const bool ok =
        check("fabrica", CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(factory.put()))) &&
        check("fluxo", CreateStreamOnHGlobal(nullptr, TRUE, stream.put())) &&
        check("codificador", factory->CreateEncoder(GUID_ContainerFormatJpeg, nullptr, encoder.put())) &&
        check("inicio", encoder->Initialize(stream.get(), WICBitmapEncoderNoCache)) &&
        check("quadro", encoder->CreateNewFrame(frame.put(), options.put())) &&
        check("qualidade", setQuality(options.get(), quality)) &&
        check("quadro", frame->Initialize(options.get())) &&
        check("tamanho", frame->SetSize(UINT(image.width), UINT(image.height))) &&
        check("formato", frame->SetPixelFormat(&format)) &&
        check("pixels", format == GUID_WICPixelFormat32bppBGRA ? writePixels(frame.get(), image)
                                                                : writeConverted(factory.get(), frame.get(), image)) &&
        check("fim", frame->Commit()) && check("fim", encoder->Commit()) && check("leitura", readAll(stream.get(), jpeg));
    if (!ok) return Failure{hresultText(step, hr)};
    return jpeg;
  }

 private:
  static HRESULT setQuality(IPropertyBag2* options, int quality) {
    PROPBAG2 name{};
    name.pstrName = const_cast<LPOLESTR>(L"ImageQuality");
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_R4;
    value.fltVal = float(quality) / 100.0f;
    return options->Write(1, &name, &value);
  }

  static HRESULT writePixels(IWICBitmapFrameEncode* frame, const Image& image) {
    return frame->WritePixels(UINT(image.height), UINT(image.width) * 4, UINT(image.bgra.size()),
                              const_cast<BYTE*>(image.bgra.data()));
  }

  // The encoder asked for another layout (24-bit BGR): let WIC convert the picture.
  static HRESULT writeConverted(IWICImagingFactory* factory, IWICBitmapFrameEncode* frame, const Image& image) {
    ComPtr<IWICBitmap> bitmap;
    HRESULT hr = factory->CreateBitmapFromMemory(UINT(image.width), UINT(image.height), GUID_WICPixelFormat32bppBGRA,
                                                 UINT(image.width) * 4, UINT(image.bgra.size()),
                                                 const_cast<BYTE*>(image.bgra.data()), bitmap.put());
    if (FAILED(hr)) return hr;
    return frame->WriteSource(bitmap.get(), nullptr);
  }

  static HRESULT readAll(IStream* stream, std::string& out) {
    STATSTG stat{};
    HRESULT hr = stream->Stat(&stat, STATFLAG_NONAME);
    if (FAILED(hr)) return hr;
    out.resize(std::size_t(stat.cbSize.QuadPart));
    LARGE_INTEGER start{};
    hr = stream->Seek(start, STREAM_SEEK_SET, nullptr);
    ULONG read = 0;
    if (SUCCEEDED(hr)) hr = stream->Read(out.data(), ULONG(out.size()), &read);
    out.resize(read);
    return hr;
  }

  win32::ComApartment com_;  // the encoder may be used on another thread than its creator
};

}  // namespace

std::unique_ptr<IJpeg> makeJpegEncoder() { return std::make_unique<WicJpeg>(); }

}  // namespace tavelo::agente
