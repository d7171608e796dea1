#pragma once
// The teacher's view of the deliveries: "/api/entregas" lists the newest files of "entregas",
// "/api/entrega?f=" downloads one of them.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "net/http_server.h"

namespace tavelo::professor {

inline constexpr std::size_t kListedDeliveries = 200;

struct DeliveryItem {
  std::string path;  // relative to the deliveries folder, "/" between elements
  std::int64_t size = 0;
  std::int64_t modMillis = 0;
};

// The newest complete deliveries, newest first, at most kListedDeliveries.
std::vector<DeliveryItem> listDeliveries(const std::filesystem::path& dir);
// The file `f` names inside `dir`: parent steps never leave it; nothing when it would.
std::optional<std::filesystem::path> deliveryFile(const std::filesystem::path& dir, std::string_view f);

net::HttpResponse apiDeliveries(const net::HttpRequest& request, const std::filesystem::path& dir);
net::HttpResponse apiDelivery(const net::HttpRequest& request, const std::filesystem::path& dir);

}  // namespace tavelo::professor
