#pragma once
// The names of the console's files and folders in its data folder (beside the program). Consoles in
// schools already keep their data under these names and the notebooks' installer looks for some of
// them, so they never change, whatever the code calls what they hold.
namespace tavelo::professor::data_names {

inline constexpr const char* kLog = "professor.log";
inline constexpr const char* kToken = "token.txt";
inline constexpr const char* kCertificate = "cert.pem";
inline constexpr const char* kKey = "key.pem";
inline constexpr const char* kPanelKey = "painel.chave";
inline constexpr const char* kNotebookConfig = "agente.cfg";
inline constexpr const char* kNotebookPackage = "pacote-notebooks";
inline constexpr const char* kExtraNetworks = "extra-redes.txt";
inline constexpr const char* kKnownMachines = "maquinas.json";
inline constexpr const char* kUsage = "uso.json";
inline constexpr const char* kDisplayNames = "nomes.json";
inline constexpr const char* kScreenshots = "capturas";
inline constexpr const char* kDeliveries = "entregas";
inline constexpr const char* kReleasePassword = "senha.json";
inline constexpr const char* kRegion = "regiao.json";
inline constexpr const char* kVolumeLimit = "volmax.json";
inline constexpr const char* kWallpaperStem = "papel-de-parede.";  // + "jpg", "png" or "bmp"
inline constexpr const char* kSites = "sites.json";
inline constexpr const char* kProtections = "protecao.json";
inline constexpr const char* kRollCall = "chamada.json";
inline constexpr const char* kInventory = "inventario.json";
inline constexpr const char* kSchedules = "agenda.json";

}  // namespace tavelo::professor::data_names
