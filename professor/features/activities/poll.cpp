#include "professor/features/activities/poll.h"

#include <chrono>
#include <cstdio>

#include "professor/features/activities/activity_text.h"

namespace tavelo::professor {

namespace {

constexpr std::size_t kMinOptions = 2, kMaxOptions = 6;

std::string newPollId() {
  const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
  char hex[24];
  std::snprintf(hex, sizeof hex, "%llx", static_cast<unsigned long long>(nanos));
  return hex;
}

}  // namespace

std::optional<proto::Poll> cleanPoll(std::string_view question, const std::vector<std::string>& options) {
  proto::Poll poll;
  poll.question = cleanActivityText(question, kPollQuestionMax);
  for (const std::string& option : options) {
    if (poll.options.size() > kMaxOptions) break;
    if (std::string clean = cleanActivityText(option, kPollOptionMax); !clean.empty()) poll.options.push_back(std::move(clean));
  }
  if (poll.question.empty() || poll.options.size() < kMinOptions || poll.options.size() > kMaxOptions) return std::nullopt;
  return poll;
}

PollState Polls::current() const {
  std::lock_guard lock(mu_);
  return state_;
}

void Polls::vote(const std::string& id, PollSlot& slot, const proto::Vote& vote) {
  std::lock_guard lock(mu_);
  const proto::Poll& poll = state_.poll;
  // Only an answer to the open poll, from a notebook it was sent to, with a valid option counts.
  if (!poll.open || vote.pollId != poll.id || !state_.askedIds.contains(id) || vote.option < 0 ||
      vote.option >= static_cast<std::int64_t>(poll.options.size()))
    return;
  slot = {vote.pollId, vote.option};
}

net::HttpResponse Polls::api(const net::HttpRequest& request) {
  if (request.method != "POST") return results();
  auto body = readActivityBody(request);
  bool finish = false;
  if (!body || !json::readBool(*body, "fim", finish)) return badActivityJson();
  return finish ? end() : start(*body);
}

net::HttpResponse Polls::start(const json::Json& body) {
  std::string question;
  std::vector<std::string> options, ids;
  if (!json::readString(body, "pergunta", question) || !json::readStringList(body, "opcoes", options) ||
      !json::readStringList(body, "ids", ids))
    return badActivityJson();
  auto poll = cleanPoll(question, options);
  if (!poll) return net::HttpResponse::text(400, "escreva a pergunta e de 2 a 6 opcoes");
  poll->id = newPollId();
  auto [asked, outdated] = room_.currentTargets(ids);
  {
    // The notebooks about to be asked may answer before the sends below return.
    std::lock_guard lock(mu_);
    state_.poll = *poll;
    state_.askedIds.clear();
    for (const AgentPtr& agent : asked) state_.askedIds.insert(agent->id());
  }
  auto reached = ActivityRoom::sendEach(asked, proto::commandWithText(proto::kPollCommand, proto::formatPoll(*poll)));
  {
    std::lock_guard lock(mu_);
    if (state_.poll.id == poll->id) state_.askedIds = std::set<std::string>(reached.begin(), reached.end());
  }
  return sentReply(SendResult{std::move(reached), outdated});
}

net::HttpResponse Polls::end() {
  std::vector<std::string> asked;
  {
    std::lock_guard lock(mu_);
    state_.poll.open = false;
    asked.assign(state_.askedIds.begin(), state_.askedIds.end());
  }
  if (!asked.empty()) room_.sendToCurrent(asked, proto::command(std::string(proto::kPollEndCommand)));
  return okReply();
}

net::HttpResponse Polls::results() const {
  const PollState state = current();
  if (state.poll.id.empty()) return net::HttpResponse::json(R"({"id":""})");
  const std::time_t now = std::time(nullptr);
  std::vector<int> votes(state.poll.options.size(), 0);
  json::OrderedJson answers = json::OrderedJson::array(), missing = json::OrderedJson::array();
  for (const NotebookRow& row : room_.notebooks()) {
    const PollSlot slot = row.agent->with([](const AgentState& s) { return s.slot<PollSlot>(); });
    auto ident = rollCall_.today(row.id, now);
    const std::string who = ident ? ident->name + " (" + row.name + ")" : row.name;
    if (slot.pollId == state.poll.id && slot.choice >= 0 && slot.choice < static_cast<std::int64_t>(votes.size())) {
      ++votes[slot.choice];
      answers.push_back(json::OrderedJson{{"quem", who}, {"notebook", row.name}, {"nome", ident ? ident->name : ""}, {"opcao", slot.choice}});
    } else if (state.askedIds.contains(row.id)) {
      missing.push_back(who);
    }
  }
  return net::HttpResponse::json(json::dumpCompact(json::OrderedJson{{"id", state.poll.id},
                                                                     {"pergunta", state.poll.question},
                                                                     {"opcoes", state.poll.options},
                                                                     {"aberta", state.poll.open},
                                                                     {"total", state.askedIds.size()},
                                                                     {"votos", votes},
                                                                     {"respostas", answers},
                                                                     {"faltam", missing}}));
}

}  // namespace tavelo::professor
