#include <gtest/gtest.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>

#include <ctime>

#include "base/crypto.h"
#include "base/files.h"
#include "base/strings.h"
#include "professor/certs.h"
#include "professor/ips.h"
#include "professor/pacote.h"
#include "professor/senha.h"
#include "temp_dir.h"

using namespace tavelo;
using namespace tavelo::professor;
namespace fs = std::filesystem;

namespace {

unsigned modeOf(const fs::path& p) {
  struct stat st {};
  return stat(p.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

void writeText(const fs::path& p, const std::string& text) { ASSERT_FALSE(writeFileAtomic(p, text, kModeSecret)); }

TEST(Token, IsKeptWhenUsableAndReplacedOtherwise) {
  TempDir dir;
  const fs::path file = dir.path() / "token.txt";

  std::string made = loadToken(dir.path());
  EXPECT_EQ(made.size(), 12u);
  EXPECT_EQ(made.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(readFile(file), made);
  EXPECT_EQ(modeOf(file), 0600u);
  EXPECT_EQ(loadToken(dir.path()), made);

  writeText(file, "  abcdefgh \n");
  EXPECT_EQ(loadToken(dir.path()), "abcdefgh");

  for (const char* bad : {"abcdefg", "abcd\nefgh", ""}) {
    writeText(file, bad);
    std::string fresh = loadToken(dir.path());
    EXPECT_EQ(fresh.size(), 12u) << bad;
    EXPECT_EQ(readFile(dir.path() / "token.txt.bak"), bad);
  }
}

struct Parsed {
  X509* cert = nullptr;
  ~Parsed() { X509_free(cert); }
};

X509* parseCert(const std::string& pem) {
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  return cert;
}

std::vector<IpAddress> sampleAddresses() {
  IpAddress v4;
  v4.bytes = {192, 168, 0, 10};
  IpAddress v6;
  v6.v4 = false;
  v6.bytes[15] = 1;
  return {v4, v6};
}

TEST(Certificate, IsMadeWithTheAgreedPropertiesAndReloaded) {
  TempDir dir;
  IdentityResult made = loadOrCreateCert(dir.path(), sampleAddresses());
  ASSERT_EQ(made.error, "");
  EXPECT_EQ(modeOf(dir.path() / "cert.pem"), 0644u);
  EXPECT_EQ(modeOf(dir.path() / "key.pem"), 0600u);
  EXPECT_NE(made.identity.keyPem.find("-----BEGIN EC PRIVATE KEY-----"), std::string::npos);

  Parsed p{parseCert(made.identity.certPem)};
  ASSERT_TRUE(p.cert);
  unsigned char* der = nullptr;
  int derLen = i2d_X509(p.cert, &der);
  EXPECT_EQ(made.identity.fingerprint, hexEncode(crypto::sha256(std::string(reinterpret_cast<char*>(der), derLen))));
  OPENSSL_free(der);

  char cn[64] = {};
  X509_NAME_get_text_by_NID(X509_get_subject_name(p.cert), NID_commonName, cn, sizeof cn);
  EXPECT_STREQ(cn, "Orbela Professor");
  EXPECT_EQ(X509_NAME_entry_count(X509_get_subject_name(p.cert)), 1);
  EXPECT_EQ(X509_NAME_cmp(X509_get_issuer_name(p.cert), X509_get_subject_name(p.cert)), 0);
  EXPECT_EQ(X509_verify(p.cert, X509_get0_pubkey(p.cert)), 1) << "self-signed with its own key";

  EVP_PKEY* key = X509_get0_pubkey(p.cert);
  char group[32] = {};
  size_t groupLen = 0;
  EVP_PKEY_get_group_name(key, group, sizeof group, &groupLen);
  EXPECT_STREQ(group, "prime256v1");

  EXPECT_EQ(X509_get_key_usage(p.cert), static_cast<uint32_t>(KU_DIGITAL_SIGNATURE));
  EXPECT_EQ(X509_get_extended_key_usage(p.cert), static_cast<uint32_t>(XKU_SSL_SERVER));
  EXPECT_EQ(X509_check_host(p.cert, "orbela", 0, 0, nullptr), 1);
  EXPECT_EQ(X509_check_ip_asc(p.cert, "192.168.0.10", 0), 1);
  EXPECT_EQ(X509_check_ip_asc(p.cert, "::1", 0), 1);

  const std::time_t now = std::time(nullptr);
  int days = 0, secs = 0;
  ASSERT_TRUE(ASN1_TIME_diff(&days, &secs, nullptr, X509_get0_notBefore(p.cert)));
  EXPECT_NEAR(days * 86400 + secs, -3600, 60);
  ASSERT_TRUE(ASN1_TIME_diff(&days, &secs, nullptr, X509_get0_notAfter(p.cert)));
  EXPECT_GE(days, 3650);
  EXPECT_LE(days, 3654);
  (void)now;

  BIGNUM* serial = ASN1_INTEGER_to_BN(X509_get0_serialNumber(p.cert), nullptr);
  EXPECT_LE(BN_num_bits(serial), 100);
  BN_free(serial);

  IdentityResult again = loadOrCreateCert(dir.path(), {});
  ASSERT_EQ(again.error, "");
  EXPECT_EQ(again.identity.fingerprint, made.identity.fingerprint);
}

TEST(Certificate, IsRemadeWhenThePairNoLongerLoads) {
  TempDir dir;
  const std::string first = loadOrCreateCert(dir.path(), {}).identity.fingerprint;
  fs::remove(dir.path() / "key.pem");
  IdentityResult second = loadOrCreateCert(dir.path(), {});
  ASSERT_EQ(second.error, "");
  EXPECT_NE(second.identity.fingerprint, first);
  EXPECT_TRUE(fs::exists(dir.path() / "cert.pem.bak"));

  // A key from another pair does not match the certificate either.
  TempDir other;
  loadOrCreateCert(other.path(), {});
  fs::copy_file(other.path() / "key.pem", dir.path() / "key.pem", fs::copy_options::overwrite_existing);
  IdentityResult third = loadOrCreateCert(dir.path(), {});
  EXPECT_NE(third.identity.fingerprint, second.identity.fingerprint);
  EXPECT_EQ(loadIdentity(third.identity.certPem, third.identity.keyPem).error, "");
}

NetAdapter adapter(std::string name, std::vector<std::array<std::uint8_t, 4>> v4s, bool up = true, bool loopback = false) {
  NetAdapter a{std::move(name), up, loopback, {}};
  for (auto& b : v4s) {
    IpAddress ip;
    std::copy(b.begin(), b.end(), ip.bytes.begin());
    a.addresses.push_back(ip);
  }
  return a;
}

TEST(IpsLocais, ListsPrivateIPv4WiredFirst) {
  IpAddress mapped;
  mapped.v4 = false;
  mapped.bytes = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 172, 20, 1, 2};
  NetAdapter mappedAdapter{"eth1", true, false, {mapped}};
  std::vector<NetAdapter> adapters = {
      adapter("Wi-Fi", {{192, 168, 1, 5}}),
      adapter("Ethernet", {{10, 0, 0, 7}, {8, 8, 8, 8}, {169, 254, 3, 4}}),
      adapter("lo", {{127, 0, 0, 1}}, true, true),
      adapter("down", {{10, 9, 9, 9}}, false),
      adapter("Conexao sem fio", {{172, 31, 0, 1}, {172, 32, 0, 1}}),
      mappedAdapter,
  };
  EXPECT_EQ(ipsLocais(adapters), (std::vector<std::string>{"10.0.0.7", "172.20.1.2", "192.168.1.5", "172.31.0.1"}));
}

class FakeOs : public ConsoleOs {
 public:
  std::vector<NetAdapter> list;
  std::string routed;
  std::string hostName() override { return "sala-prof"; }
  std::optional<std::vector<NetAdapter>> adapters() override { return list; }
  std::string routedLocalAddress() override { return routed; }
  void openBrowser(const std::string&) override {}
  std::string installShortcuts(const std::string&) override { return {}; }
};

TEST(PrimaryIP, FallsBackToTheRoutedAddress) {
  FakeOs os;
  os.routed = "203.0.113.9";
  EXPECT_EQ(primaryIP(os), "203.0.113.9");
  os.list = {adapter("eth0", {{192, 168, 7, 1}})};
  EXPECT_EQ(primaryIP(os), "192.168.7.1");
}

TEST(Senha, StoresOnlyAVerifiableHash) {
  TempDir dir;
  SenhaStore store(dir.path() / "senha.json");
  EXPECT_FALSE(store.load());
  EXPECT_EQ(store.store("\xC3\xA1\xC3\xA1\xC3\xA1\xC3\xA1\xC3\xA1"), "a senha precisa ter pelo menos 6 caracteres");
  EXPECT_FALSE(fs::exists(dir.path() / "senha.json"));
  ASSERT_EQ(store.store("abcdef"), "");
  EXPECT_EQ(modeOf(dir.path() / "senha.json"), 0600u);
  auto cfg = store.load();
  ASSERT_TRUE(cfg);
  EXPECT_EQ(cfg->iter, 200000);
  EXPECT_EQ(cfg->salt.size(), 24u);
  EXPECT_EQ(cfg->hash.size(), 44u);
  auto salt = crypto::base64Decode(cfg->salt);
  ASSERT_TRUE(salt);
  EXPECT_EQ(crypto::base64Encode(crypto::pbkdf2HmacSha256("abcdef", *salt, 200000, 32)), cfg->hash);
  EXPECT_EQ(readFile(dir.path() / "senha.json")->find("abcdef"), std::string::npos);
}

TEST(Senha, ReadsDamagedOrWeakFilesSafely) {
  EXPECT_EQ(parseSenha(R"({"salt":"c2FsdA==","hash":"aGFzaA==","iter":5000})")->iter, 200000);
  EXPECT_EQ(parseSenha(R"({"Salt":"c2FsdA==","Hash":"aGFzaA==","iter":300000})")->iter, 300000);
  EXPECT_FALSE(parseSenha(R"({"salt":"","hash":"aGFzaA==","iter":200000})"));
  EXPECT_FALSE(parseSenha("{oops"));
}

TEST(AgentCfg, HasEveryLineInOrder) {
  AgentCfg cfg;
  cfg.primary = "192.168.0.2";
  cfg.host = "PROF";
  cfg.extra = {"10.1.1.1", "192.168.5.1"};
  cfg.token = "0123456789ab";
  cfg.fingerprint = std::string(64, 'f');
  cfg.senha = SenhaCfg{"U0FMVA==", "SEFTSA==", 200000};
  cfg.regiao = Regiao{"AR", "Argentina Standard Time", "es"};
  EXPECT_EQ(formatAgentCfg(cfg),
            "server=192.168.0.2:8765\nhost=PROF\nextra=10.1.1.1,192.168.5.1\ntoken=0123456789ab\nfingerprint=" +
                std::string(64, 'f') +
                "\nlibsalt=U0FMVA==\nlibhash=SEFTSA==\nlibiter=200000\ntz=Argentina Standard Time\n"
                "ntp=time.windows.com pool.ntp.org\nlang=es\n");
  cfg.extra.clear();
  cfg.senha.reset();
  cfg.regiao = Regiao{};
  EXPECT_EQ(formatAgentCfg(cfg), "server=192.168.0.2:8765\nhost=PROF\ntoken=0123456789ab\nfingerprint=" +
                                     std::string(64, 'f') +
                                     "\ntz=E. South America Standard Time\n"
                                     "ntp=a.st1.ntp.br b.st1.ntp.br time.windows.com\nlang=pt\n");
}

TEST(AgentCfg, ExtraAddressesComeFromTheFileThenTheOtherLocalAddresses) {
  EXPECT_EQ(extraAddresses("  10.9.0.1  \n\n   # comentario\n#x\nsala2\r\n", {"192.168.0.2", "10.0.0.3"}, "192.168.0.2"),
            (std::vector<std::string>{"10.9.0.1", "sala2", "10.0.0.3"}));
  EXPECT_TRUE(extraAddresses("", {"192.168.0.2"}, "192.168.0.2").empty());
}

TEST(AgentCfg, IsWrittenAsASecretWithTheStoredPasswordAndTheCopyInThePackage) {
  TempDir dir;
  FakeOs os;
  os.list = {adapter("eth0", {{192, 168, 7, 1}, {10, 0, 0, 1}})};
  SenhaStore senha(dir.path() / "senha.json");
  RegiaoStore regiao(dir.path() / "regiao.json");
  Pacote pacote(dir.path(), os, senha, regiao);
  pacote.setIdentity("0123456789ab", std::string(64, 'a'));
  fs::create_directory(dir.path() / "pacote-notebooks");
  ASSERT_EQ(senha.store("segredo1"), "");
  pacote.writeAgentCfg();
  auto text = readFile(dir.path() / "agente.cfg");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->rfind("server=192.168.7.1:8765\nhost=sala-prof\nextra=10.0.0.1\ntoken=0123456789ab\n", 0), 0u);
  EXPECT_NE(text->find("\nlibiter=200000\n"), std::string::npos);
  EXPECT_EQ(modeOf(dir.path() / "agente.cfg"), 0600u);
  EXPECT_EQ(readFile(dir.path() / "pacote-notebooks" / "agente.cfg"), text);

  os.list.clear();  // no usable address at all: nothing is written
  fs::remove(dir.path() / "agente.cfg");
  pacote.writeAgentCfg();
  EXPECT_FALSE(fs::exists(dir.path() / "agente.cfg"));
}

}  // namespace
