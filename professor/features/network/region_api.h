#pragma once
// "/api/regiao": the panel reads the school's region and changes it.
#include <cstddef>
#include <functional>

#include "net/http_server.h"
#include "professor/features/network/region.h"

namespace tavelo::professor {

inline constexpr std::size_t kRegionBodyLimit = 4096;

// POST {"pais","fuso","idioma"} changes the region and calls `changed`; any method answers the
// region in force, with its time servers ("ntp") for the panel's apply-to-notebooks job.
net::HttpResponse apiRegion(const net::HttpRequest& request, RegionStore& store, const std::function<void()>& changed);

}  // namespace tavelo::professor
