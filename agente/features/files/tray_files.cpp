#include "agente/features/files/tray_files.h"

#include "agente/features/files/user_folders.h"
#include "agente/platform/shell.h"
#include "agente/ui/palette.h"
#include "base/file_names.h"
#include "base/log.h"

namespace tavelo::agente::features::files {

namespace fs = std::filesystem;

namespace {

const ui::FilePick kPick{"Escolha o arquivo para enviar ao professor", "Todos os arquivos", "*.*"};

}  // namespace

void pickAndSend(Helper& helper, Toasts& toasts, UploadSender& sender) {
  using namespace ui;
  if (!helper.serviceConnected()) {
    toasts.show({glyph::warning, colAmber, "Sem conexão com o professor", "Tente de novo em instantes."});
    return;
  }
  auto file = helper.platform().ui.pickFile(kPick);
  if (!file) return;
  std::error_code ec;
  if (!fs::is_regular_file(*file, ec)) return;
  const auto size = fs::file_size(*file, ec);
  if (ec) return;
  if (size > kUploadMaxBytes) {
    toasts.show({glyph::warning, colAmber, "Arquivo grande demais", "O limite é de 100 MB por arquivo."});
    return;
  }
  const std::string name = utf8Of(file->filename());
  toasts.show({glyph::upload, colBlue, "Enviando ao professor", name});
  const UploadResult result = sender.send(*file, name);
  if (!result.ok) {
    logging::logf("entrega de %s falhou: %s", name.c_str(), result.error.c_str());
    toasts.show({glyph::warning, colAmber, "Entrega não concluída", name + " · tente de novo."});
    return;
  }
  toasts.show({glyph::check, colGreen, "Entregue ao professor", name});
}

void openFolder(IShell& shell, const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) logging::logf("pasta %s nao criada: %s", utf8Of(folder).c_str(), ec.message().c_str());
  shell.open("explorer", "\"" + utf8Of(folder) + "\"");
}

void registerTrayEntries(SessionContext& context, std::shared_ptr<UploadSender> sender) {
  Helper& helper = context.helper;
  Toasts& toasts = context.toasts;
  Tray& tray = context.tray;
  tray.addEntry(TraySection::teacher, kSendFileMenuId, "Enviar um arquivo ao professor…",
                [&helper, &toasts, sender](std::stop_token) { pickAndSend(helper, toasts, *sender); });
  // Resolved at each choice: the student may have moved Downloads since the helper started.
  tray.addEntry(TraySection::folders, kOpenReceivedMenuId, "Abrir arquivos recebidos do professor",
                [&helper](std::stop_token) { openFolder(helper.platform().shell, receivedFolder(helper.platform().host)); });
  tray.addEntry(TraySection::folders, kOpenOutboxMenuId, "Abrir a pasta “Enviar ao professor”",
                [&helper](std::stop_token) { openFolder(helper.platform().shell, outboxFolder(helper.platform().host)); });
}

}  // namespace tavelo::agente::features::files
