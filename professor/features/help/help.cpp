#include "professor/features/help/help.h"

namespace tavelo::professor {

namespace {

// "helpclear" stays on the console: it clears the flag of the addressed records and goes nowhere.
std::optional<net::HttpResponse> clearHelp(Registry& registry, CmdCall& call) {
  std::vector<std::string> all = call.ids;
  all.push_back(call.id);
  for (const AgentPtr& agent : registry.findEach(all)) agent->with([](AgentState& s) { s.slot<HelpSlot>().asked = false; });
  return net::HttpResponse::text(200, "ok");
}

}  // namespace

void noteHelpRequest(HelpSlot& help, TimePoint now) {
  if (help.asked && now - help.at < kHelpRepeatPause && now >= help.at) return;
  help = {true, now};
}

void registerHelp(FeatureContext& context) {
  Registry& registry = context.registry;
  context.hub.onText("help", [](Agent&, AgentState& s, const proto::Msg&, const LinkInfo&) {
    noteHelpRequest(s.slot<HelpSlot>(), Clock::now());
  });
  context.commands.onCommand("helpclear", "", [&registry](CmdCall& call) { return clearHelp(registry, call); });
  context.cards.add([](JsonObjectOut& o, const CardSource& c) {
    const HelpSlot& help = c.state.slot<HelpSlot>();
    o.flag("help", help.asked);
    o.integer("helpAt", unixMillis(help.at));
  });
}

}  // namespace tavelo::professor
