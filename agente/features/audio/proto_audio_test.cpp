#include "proto/audio.h"

#include "proto_wire_cases.h"

using namespace tavelo::proto;
using namespace tavelo::proto::testing;

TEST(ProtoAudio, CommandsReportAndLimitLandInTheirFields) {
  using Action = AudioCommand::Action;
  expectWireCases<AudioCommand>({{{Action::mute}, R"({"t":"cmd","c":"mute"})"},
                                 {{Action::unmute}, R"({"t":"cmd","c":"unmute"})"},
                                 {{Action::setVolume, 40}, R"({"t":"cmd","c":"volume","d":40})"},
                                 {{Action::setVolume, 0}, R"({"t":"cmd","c":"volume"})"}},
                                toAudioCommand, readAudioCommand);
  expectRefused({R"({"t":"cmd","c":"volmax","d":50})", R"({"t":"audio","d":40})"}, readAudioCommand);

  expectWireCases<AudioReport>({{{true, 35}, R"({"t":"audio","b":true,"d":35})"}, {{false, 0}, R"({"t":"audio"})"}},
                               toAudioReport, readAudioReport);
  expectRefused({R"({"t":"cmd","c":"volume","d":40})"}, readAudioReport);

  expectWireCases<std::int64_t>({{80, R"({"t":"cmd","c":"volmax","d":80})"}}, toVolumeLimitCommand,
                                readVolumeLimitCommand);
  expectRefused({R"({"t":"cmd","c":"volume","d":80})"}, readVolumeLimitCommand);
}
