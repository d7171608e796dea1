#pragma once
// "/api/agenda": the panel reads the saved routine list (the file's bytes, "[]" before any save)
// and saves a new one (POST {"list": [...]}), which goes to every connected notebook.
#include "net/http_server.h"
#include "professor/features/schedules/schedule_store.h"
#include "professor/features/schedules/schedules_push.h"

namespace tavelo::professor {

inline constexpr std::size_t kScheduleBodyLimit = 1048576;

net::HttpResponse apiSchedules(const net::HttpRequest& request, ScheduleStore& store, SchedulePusher& pusher);

// The `list` of a saving body as the file keeps it (indented; each entry as sent, its keys in
// their order; an absent or null list is empty); nothing when the body is not such an object.
std::optional<std::string> scheduleListToStore(std::string_view body);

}  // namespace tavelo::professor
