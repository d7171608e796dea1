#include <gtest/gtest.h>

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <ctime>

#include "base/crypto.h"
#include "base/files.h"
#include "base/strings.h"
#include "professor/app/identity.h"
#include "professor_console.h"

using namespace tavelo;
using namespace tavelo::professor;
namespace fs = std::filesystem;

namespace {

void writeText(const fs::path& p, const std::string& text) { ASSERT_FALSE(writeFileAtomic(p, text, kModeSecret)); }

TEST(Token, IsKeptWhenUsableAndReplacedOtherwise) {
  TempDir dir;
  const fs::path file = dir.path() / "token.txt";

  std::string made = loadToken(dir.path());
  EXPECT_EQ(made.size(), 12u);
  EXPECT_EQ(made.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(readFile(file), made);
  EXPECT_MODE(file, 0600u);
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
  EXPECT_MODE(dir.path() / "cert.pem", 0644u);
  EXPECT_MODE(dir.path() / "key.pem", 0600u);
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
  ASSERT_EQ(writeFileAtomic(dir.path() / "key.pem", readFile(other.path() / "key.pem").value_or(""), kModeSecret), std::error_code());
  IdentityResult third = loadOrCreateCert(dir.path(), {});
  EXPECT_NE(third.identity.fingerprint, second.identity.fingerprint);
  EXPECT_EQ(loadIdentity(third.identity.certPem, third.identity.keyPem).error, "");
}

}  // namespace
