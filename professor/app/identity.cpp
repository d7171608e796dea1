#include "professor/app/identity.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/encoder.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <ctime>
#include <memory>

#include "base/crypto.h"
#include "base/file_names.h"
#include "base/files.h"
#include "base/local_time.h"
#include "base/strings.h"
#include "professor/app/data_names.h"

namespace fs = std::filesystem;

namespace tavelo::professor {

namespace {

template <auto Free>
struct Deleter {
  template <class T>
  void operator()(T* p) const { Free(p); }
};
using BioPtr = std::unique_ptr<BIO, Deleter<BIO_free_all>>;
using X509Ptr = std::unique_ptr<X509, Deleter<X509_free>>;
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>>;
using BnPtr = std::unique_ptr<BIGNUM, Deleter<BN_free>>;
using NamesPtr = std::unique_ptr<GENERAL_NAMES, Deleter<GENERAL_NAMES_free>>;
using EncoderPtr = std::unique_ptr<OSSL_ENCODER_CTX, Deleter<OSSL_ENCODER_CTX_free>>;

std::string opensslError(const char* what) {
  unsigned long code = ERR_get_error();
  ERR_clear_error();
  char buf[256] = {};
  if (code) ERR_error_string_n(code, buf, sizeof buf);
  return std::string(what) + (code ? std::string(": ") + buf : std::string());
}

BioPtr memoryBio(const std::string& text) {
  return BioPtr(BIO_new_mem_buf(text.data(), static_cast<int>(text.size())));
}

std::string bioText(BIO* bio) {
  char* data = nullptr;
  long n = BIO_get_mem_data(bio, &data);
  return std::string(data, static_cast<std::size_t>(n));
}

std::string derOf(X509* cert) {
  unsigned char* der = nullptr;
  int n = i2d_X509(cert, &der);
  if (n <= 0) return {};
  std::string out(reinterpret_cast<char*>(der), static_cast<std::size_t>(n));
  OPENSSL_free(der);
  return out;
}

bool setValidity(X509* cert, std::time_t now) {
  std::tm until = utcTime(now);
  until.tm_year += 10;  // ten calendar years
  return ASN1_TIME_set(X509_getm_notBefore(cert), now - 3600) &&
         ASN1_TIME_set(X509_getm_notAfter(cert), fromUtc(until));
}

bool setRandomSerial(X509* cert) {
  BnPtr serial(BN_new());
  // Uniform in [0, 2^100).
  return serial && BN_rand(serial.get(), 100, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) &&
         BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(cert));
}

bool addExtension(X509* cert, int nid, const char* value, bool critical = false) {
  std::string text = critical ? std::string("critical,") + value : value;
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, nullptr, nid, text.c_str());
  if (!ext) return false;
  bool ok = X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
  return ok;
}

bool addSubjectNames(X509* cert, const std::vector<IpAddress>& addresses) {
  NamesPtr names(sk_GENERAL_NAME_new_null());
  GENERAL_NAME* dns = GENERAL_NAME_new();
  ASN1_IA5STRING* host = ASN1_IA5STRING_new();
  ASN1_STRING_set(host, "orbela", 6);
  GENERAL_NAME_set0_value(dns, GEN_DNS, host);
  sk_GENERAL_NAME_push(names.get(), dns);
  for (const IpAddress& ip : addresses) {
    GENERAL_NAME* name = GENERAL_NAME_new();
    ASN1_OCTET_STRING* octets = ASN1_OCTET_STRING_new();
    ASN1_OCTET_STRING_set(octets, ip.bytes.data(), ip.v4 ? 4 : 16);
    GENERAL_NAME_set0_value(name, GEN_IPADD, octets);
    sk_GENERAL_NAME_push(names.get(), name);
  }
  return X509_add1_ext_i2d(cert, NID_subject_alt_name, names.get(), 0, 0) == 1;
}

struct NewPair {
  std::string certPem, keyPem, error;
};

NewPair makePair(const std::vector<IpAddress>& addresses) {
  KeyPtr key(EVP_EC_gen("P-256"));
  if (!key) return {{}, {}, opensslError("chave")};
  X509Ptr cert(X509_new());
  X509_NAME* subject = X509_get_subject_name(cert.get());
  bool ok = X509_set_version(cert.get(), X509_VERSION_3) && setRandomSerial(cert.get()) &&
            X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC,
                                       reinterpret_cast<const unsigned char*>("Orbela Professor"), -1, -1, 0) &&
            X509_set_issuer_name(cert.get(), subject) && setValidity(cert.get(), std::time(nullptr)) &&
            X509_set_pubkey(cert.get(), key.get()) &&
            addExtension(cert.get(), NID_key_usage, "digitalSignature", true) &&
            addExtension(cert.get(), NID_ext_key_usage, "serverAuth") &&
            addSubjectNames(cert.get(), addresses) && X509_sign(cert.get(), key.get(), EVP_sha256()) > 0;
  if (!ok) return {{}, {}, opensslError("certificado")};

  BioPtr certOut(BIO_new(BIO_s_mem()));
  if (!PEM_write_bio_X509(certOut.get(), cert.get())) return {{}, {}, opensslError("pem")};
  // "type-specific" gives the SEC 1 structure, i.e. an "EC PRIVATE KEY" block.
  EncoderPtr encoder(OSSL_ENCODER_CTX_new_for_pkey(key.get(), EVP_PKEY_KEYPAIR, "PEM", "type-specific", nullptr));
  BioPtr keyOut(BIO_new(BIO_s_mem()));
  if (!encoder || !OSSL_ENCODER_to_bio(encoder.get(), keyOut.get())) return {{}, {}, opensslError("pem")};
  return {bioText(certOut.get()), bioText(keyOut.get()), {}};
}

}  // namespace

std::string makeToken() { return crypto::randomHex(6); }

std::string loadToken(const fs::path& dataDir) {
  const fs::path file = dataDir / data_names::kToken;
  if (auto text = readFile(file, 4096)) {
    std::string_view token = trim(*text);
    // A line break inside would end up in the notebooks' configuration file as a second line.
    if (token.size() >= 8 && token.find_first_of("\r\n") == std::string_view::npos) return std::string(token);
  }
  std::string token = makeToken();
  keepBackup(file);
  (void)writeFileAtomic(file, token, kModeSecret);  // a failure leaves the token in memory only
  return token;
}

IdentityResult loadIdentity(const std::string& certPem, const std::string& keyPem) {
  IdentityResult result;
  BioPtr certIn = memoryBio(certPem), keyIn = memoryBio(keyPem);
  X509Ptr cert(PEM_read_bio_X509(certIn.get(), nullptr, nullptr, nullptr));
  KeyPtr key(PEM_read_bio_PrivateKey(keyIn.get(), nullptr, nullptr, nullptr));
  if (!cert || !key) {
    result.error = opensslError("pem invalido");
    return result;
  }
  if (X509_check_private_key(cert.get(), key.get()) != 1) {
    result.error = opensslError("chave nao confere com o certificado");
    return result;
  }
  result.identity = {certPem, keyPem, hexEncode(crypto::sha256(derOf(cert.get())))};
  return result;
}

IdentityResult loadOrCreateCert(const fs::path& dataDir, const std::vector<IpAddress>& addresses) {
  const fs::path certFile = dataDir / data_names::kCertificate, keyFile = dataDir / data_names::kKey;
  auto certPem = readFile(certFile, 1 << 20), keyPem = readFile(keyFile, 1 << 20);
  if (certPem && keyPem) {
    IdentityResult loaded = loadIdentity(*certPem, *keyPem);
    if (loaded.error.empty()) return loaded;
  }
  NewPair pair = makePair(addresses);
  if (!pair.error.empty()) return {{}, pair.error};
  keepBackup(certFile);
  keepBackup(keyFile);
  if (auto ec = writeFileAtomic(certFile, pair.certPem, kModePublic)) return {{}, utf8Of(certFile) + ": " + ec.message()};
  if (auto ec = writeFileAtomic(keyFile, pair.keyPem, kModeSecret)) return {{}, utf8Of(keyFile) + ": " + ec.message()};
  certPem = readFile(certFile, 1 << 20);
  keyPem = readFile(keyFile, 1 << 20);
  if (!certPem || !keyPem) return {{}, "nao consegui reler cert.pem e key.pem"};
  return loadIdentity(*certPem, *keyPem);
}

}  // namespace tavelo::professor
