#include "professor/features/files/deliveries_api.h"

#include <algorithm>
#include <chrono>

#include "base/file_names.h"
#include "base/json_out.h"
#include "base/url.h"
#include "base/utf8.h"
#include "professor/panel/router.h"
#include "professor/panel/static_file.h"

namespace fs = std::filesystem;

namespace tavelo::professor {

namespace {

constexpr std::size_t kWalkedEntriesMax = 100000;  // a folder this large is not walked further

std::int64_t modMillis(const fs::directory_entry& entry) {
  std::error_code ec;
  const auto written = entry.last_write_time(ec);
  if (ec) return 0;
  const auto system = std::chrono::file_clock::to_sys(written);
  return std::chrono::duration_cast<std::chrono::milliseconds>(system.time_since_epoch()).count();
}

std::string listingJson(const fs::path& dir, const std::vector<DeliveryItem>& items) {
  std::string out;
  {
    JsonObjectOut o(out);
    o.text("dir", utf8Of(dir));
    o.objectList("items", items, [](JsonObjectOut& item, const DeliveryItem& delivery) {
      item.text("path", delivery.path);
      item.integer("size", delivery.size);
      item.integer("mod", delivery.modMillis);
    });
  }
  return out;
}

}  // namespace

std::vector<DeliveryItem> listDeliveries(const fs::path& dir) {
  std::vector<DeliveryItem> items;
  std::error_code ec;
  std::size_t walked = 0;
  for (fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end && ++walked <= kWalkedEntriesMax; it.increment(ec)) {
    std::error_code entryError;
    if (!it->is_regular_file(entryError) || it->is_symlink(entryError)) continue;
    const std::string name = utf8Of(it->path().filename());
    if (name.ends_with(".part")) continue;
    const auto size = it->file_size(entryError);
    if (entryError) continue;
    items.push_back({it->path().lexically_relative(dir).generic_string(), static_cast<std::int64_t>(size),
                     modMillis(*it)});
  }
  const std::size_t kept = std::min(items.size(), kListedDeliveries);
  std::partial_sort(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(kept), items.end(),
                    [](const DeliveryItem& a, const DeliveryItem& b) { return a.modMillis > b.modMillis; });
  items.resize(kept);
  return items;
}

std::optional<fs::path> deliveryFile(const fs::path& dir, std::string_view f) {
  std::vector<std::string> kept;  // the path's elements, parent steps resolved, never above the top
  std::string element;
  for (std::size_t i = 0; i <= f.size(); ++i) {
    if (i < f.size() && f[i] != '/' && f[i] != '\\') {
      element += f[i];
      continue;
    }
    if (element == "..") {
      if (!kept.empty()) kept.pop_back();
    } else if (!element.empty() && element != ".") {
      kept.push_back(element);
    }
    element.clear();
  }
  if (kept.empty()) return std::nullopt;
  fs::path file = dir;
  for (const std::string& part : kept) file /= pathFromUtf8(part);
  std::error_code ec;
  const fs::path real = fs::weakly_canonical(file, ec);
  const fs::path realDir = fs::weakly_canonical(dir, ec);
  if (ec || !isInsideFolder(dir, file) || !isInsideFolder(realDir, real)) return std::nullopt;
  return file;
}

net::HttpResponse apiDeliveries(const net::HttpRequest&, const fs::path& dir) {
  return net::HttpResponse::json(listingJson(dir, listDeliveries(dir)));
}

net::HttpResponse apiDelivery(const net::HttpRequest& request, const fs::path& dir) {
  auto file = deliveryFile(dir, queryParam(request.query, "f").value_or(""));
  if (!file) return notFound();
  net::HttpResponse res = serveFile(request, *file);
  if (res.status < 400) res.headers.emplace_back("Content-Disposition", attachmentDisposition(utf8Of(file->filename())));
  return res;
}

}  // namespace tavelo::professor
