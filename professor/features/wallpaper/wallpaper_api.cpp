#include "professor/features/wallpaper/wallpaper_api.h"

#include "base/json.h"
#include "base/log.h"
#include "base/url.h"
#include "professor/panel/router.h"
#include "proto/wallpaper.h"

namespace tavelo::professor {

namespace {

std::string contentTypeOf(std::string_view kind) {
  if (kind == "jpg") return "image/jpeg";
  return "image/" + std::string(kind);  // png, bmp
}

net::HttpResponse picture(WallpaperStore& store) {
  auto current = store.current();
  if (!current) return notFound();
  net::HttpResponse r;
  r.contentType = contentTypeOf(current->kind);
  r.headers.emplace_back("Cache-Control", "no-store");
  r.body = std::make_shared<const std::string>(std::move(current->bytes));
  return r;
}

net::HttpResponse summary(WallpaperStore& store) {
  auto current = store.current();
  json::OrderedJson body{{"set", current.has_value()},
                         {"ext", current ? current->kind : ""},
                         {"size", current ? current->bytes.size() : 0}};
  return net::HttpResponse::json(json::dumpCompact(body));
}

net::HttpResponse upload(const net::HttpRequest& request, WallpaperPusher& pusher) {
  if (request.bodyTooLarge || request.body.empty() || request.body.size() > kWallpaperMaxBytes)
    return net::HttpResponse::text(413, "imagem grande demais (limite 6 MB)");
  const std::string_view kind = proto::pictureKind(request.body);
  if (kind.empty()) return net::HttpResponse::text(415, "formato nao aceito: use JPG, PNG ou BMP");
  const std::size_t size = request.body.size();
  if (std::string error = pusher.change(Wallpaper{std::string(kind), std::move(request.body)}); !error.empty()) {
    logging::logf("papel de parede: %s", error.c_str());
    return net::HttpResponse::text(500, "nao consegui salvar a imagem");
  }
  logging::logf("papel de parede: nova imagem (%s, %zu bytes)", std::string(kind).c_str(), size);
  return net::HttpResponse::text(200, "ok");
}

}  // namespace

net::HttpResponse apiWallpaper(const net::HttpRequest& request, WallpaperStore& store, WallpaperPusher& pusher) {
  if (request.method == "GET")
    return queryParam(request.query, "img") == "1" ? picture(store) : summary(store);
  if (request.method == "POST") return upload(request, pusher);
  if (request.method == "DELETE") {
    (void)pusher.change(std::nullopt);
    logging::logf("papel de parede: voltou ao padrao do Windows");
    return net::HttpResponse::text(200, "ok");
  }
  return net::HttpResponse::text(405, "metodo");
}

}  // namespace tavelo::professor
