#include "agente/features/open/apps.h"
#include "agente/features/open/open.h"
#include "agente/features/open/urls.h"
#include "base/log.h"
#include "base/utf8.h"
#include "proto/open.h"

namespace tavelo::agente::features::open {

namespace {

using namespace ui;

void openSite(const SessionContext& context, const proto::OpenSite& site) {
  context.toasts.show({glyph::globe, colBlue, "Abrindo um site", siteLabel(site.address)});
  auto result = openURLIn(context.helper.platform().shell, site.browser, site.address);
  if (result.opened && result.fellBack)
    logging::logf("navegador \"%s\" indisponivel: abri no padrao", escapeForLog(site.browser).c_str());
  if (result.opened) return;
  logging::logf("endereco recusado: \"%s\"", escapeForLog(site.address).c_str());
  context.toasts.show({glyph::warning, colAmber, "Endereço não aberto", "O professor enviou um endereço inválido."});
}

void openProgram(const SessionContext& context, const std::string& commandLine) {
  const std::string label = appLabel(commandLine);
  context.toasts.show({glyph::apps, colViolet, "Abrindo um aplicativo", label});
  if (openApp(context.helper.platform().shell, commandLine)) return;
  logging::logf("nao consegui abrir: \"%s\"", escapeForLog(commandLine).c_str());
  context.toasts.show({glyph::warning, colAmber, "Aplicativo não aberto", "Não foi possível iniciar " + label + "."});
}

}  // namespace

void registerSession(SessionContext& context) {
  context.helper.onCommand("url", [context](const proto::Msg& m) {
    if (auto site = proto::readOpenSiteCommand(m)) openSite(context, *site);
  });
  context.helper.onCommand("run", [context](const proto::Msg& m) {
    if (auto commandLine = proto::readRunProgramCommand(m)) openProgram(context, *commandLine);
  });
}

}  // namespace tavelo::agente::features::open
