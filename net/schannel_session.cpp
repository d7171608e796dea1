// Schannel through SSPI: credentials without a chain check (the caller pins the certificate),
// the client's token loop, and record encryption in place.
#define SECURITY_WIN32
#include <windows.h>
#include <schannel.h>
#include <security.h>
#include <wincrypt.h>

#include <cstring>

#include "net/schannel_session.h"

namespace tavelo::net {

namespace {

constexpr ULONG kClientRequests = ISC_REQ_SEQUENCE_DETECT | ISC_REQ_REPLAY_DETECT | ISC_REQ_CONFIDENTIALITY |
                                  ISC_REQ_EXTENDED_ERROR | ISC_REQ_ALLOCATE_MEMORY | ISC_REQ_STREAM |
                                  ISC_REQ_MANUAL_CRED_VALIDATION;

std::wstring widen(const std::string& text) {
  if (text.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

SecBuffer buffer(unsigned long type, void* data = nullptr, std::size_t size = 0) {
  return SecBuffer{static_cast<ULONG>(size), type, data};
}

// Moves a token Schannel allocated into out, and frees it.
void takeToken(SecBuffer& token, std::string& out) {
  if (token.pvBuffer && token.cbBuffer) out.append(static_cast<const char*>(token.pvBuffer), token.cbBuffer);
  if (token.pvBuffer) FreeContextBuffer(token.pvBuffer);
  token.pvBuffer = nullptr;
}

}  // namespace

struct SchannelSession::Handles {
  CredHandle credentials{};
  CtxtHandle context{};
  bool haveCredentials = false;
  bool haveContext = false;
};

SchannelSession::SchannelSession(unsigned long protocols) : h_(std::make_unique<Handles>()) {
  SCHANNEL_CRED cred{};
  cred.dwVersion = SCHANNEL_CRED_VERSION;
  cred.grbitEnabledProtocols = protocols;
  cred.dwFlags = SCH_CRED_MANUAL_CRED_VALIDATION | SCH_CRED_NO_DEFAULT_CREDS;
  TimeStamp expiry;
  wchar_t package[] = UNISP_NAME_W;
  status_ = AcquireCredentialsHandleW(nullptr, package, SECPKG_CRED_OUTBOUND, nullptr, &cred, nullptr, nullptr,
                                      &h_->credentials, &expiry);
  h_->haveCredentials = status_ == SEC_E_OK;
}

SchannelSession::~SchannelSession() {
  if (h_->haveContext) DeleteSecurityContext(&h_->context);
  if (h_->haveCredentials) FreeCredentialsHandle(&h_->credentials);
}

SchannelSession::Step SchannelSession::startClient(const std::string& serverName, std::string& output) {
  if (!h_->haveCredentials) return Step::failed;
  serverName_ = widen(serverName);
  return clientStep(nullptr, output);
}

SchannelSession::Step SchannelSession::continueClient(std::string& input, std::string& output) {
  if (!h_->haveContext) return Step::failed;
  return clientStep(&input, output);
}

SchannelSession::Step SchannelSession::clientStep(std::string* input, std::string& output) {
  SecBuffer in[2] = {buffer(SECBUFFER_TOKEN), buffer(SECBUFFER_EMPTY)};
  if (input) in[0] = buffer(SECBUFFER_TOKEN, input->data(), input->size());
  SecBufferDesc inDesc{SECBUFFER_VERSION, 2, in};
  SecBuffer out[2] = {buffer(SECBUFFER_TOKEN), buffer(SECBUFFER_ALERT)};
  SecBufferDesc outDesc{SECBUFFER_VERSION, 2, out};
  ULONG attributes = 0;
  status_ = InitializeSecurityContextW(
      &h_->credentials, h_->haveContext ? &h_->context : nullptr,
      !h_->haveContext && !serverName_.empty() ? serverName_.data() : nullptr, kClientRequests, 0, 0,
      input ? &inDesc : nullptr, 0, h_->haveContext ? nullptr : &h_->context, &outDesc, &attributes, nullptr);
  if (!h_->haveContext && (status_ == SEC_E_OK || status_ == SEC_I_CONTINUE_NEEDED)) h_->haveContext = true;
  takeToken(out[0], output);
  std::string ignoredAlert;
  takeToken(out[1], ignoredAlert);
  if (status_ == SEC_E_INCOMPLETE_MESSAGE) return Step::needMore;
  if (status_ != SEC_E_OK && status_ != SEC_I_CONTINUE_NEEDED) return Step::failed;
  if (input) {
    // Schannel consumed everything but a trailing EXTRA buffer.
    const std::size_t extra = in[1].BufferType == SECBUFFER_EXTRA ? in[1].cbBuffer : 0;
    input->erase(0, input->size() - extra);
  }
  if (status_ == SEC_I_CONTINUE_NEEDED) return Step::sendAndContinue;
  return readStreamSizes() ? Step::done : Step::failed;
}

bool SchannelSession::readStreamSizes() {
  SecPkgContext_StreamSizes sizes{};
  status_ = QueryContextAttributesW(&h_->context, SECPKG_ATTR_STREAM_SIZES, &sizes);
  if (status_ != SEC_E_OK) return false;
  header_ = sizes.cbHeader;
  trailer_ = sizes.cbTrailer;
  maxChunk_ = sizes.cbMaximumMessage;
  return maxChunk_ > 0;
}

SchannelSession::Read SchannelSession::decrypt(std::string& input, std::string& plain) {
  if (input.empty()) return Read::needMore;
  SecBuffer buffers[4] = {buffer(SECBUFFER_DATA, input.data(), input.size()), buffer(SECBUFFER_EMPTY),
                          buffer(SECBUFFER_EMPTY), buffer(SECBUFFER_EMPTY)};
  SecBufferDesc desc{SECBUFFER_VERSION, 4, buffers};
  status_ = DecryptMessage(&h_->context, &desc, 0, nullptr);
  if (status_ == SEC_E_INCOMPLETE_MESSAGE) return Read::needMore;
  if (status_ != SEC_E_OK && status_ != SEC_I_RENEGOTIATE && status_ != SEC_I_CONTEXT_EXPIRED) return Read::failed;
  // The buffers point into input: take the plaintext and the rest before input changes.
  std::string rest;
  for (const SecBuffer& b : buffers) {
    if (b.BufferType == SECBUFFER_DATA && b.cbBuffer) plain.append(static_cast<const char*>(b.pvBuffer), b.cbBuffer);
    if (b.BufferType == SECBUFFER_EXTRA && b.cbBuffer) rest.assign(input.data() + input.size() - b.cbBuffer, b.cbBuffer);
  }
  input = std::move(rest);
  if (status_ == SEC_I_CONTEXT_EXPIRED) return Read::closed;
  if (status_ == SEC_I_RENEGOTIATE) {
    // Post-handshake messages (TLS 1.3 session tickets) go back through the token loop; a real
    // renegotiation would need a reply this stream does not send, so it ends the connection.
    std::string reply;
    const Step step = clientStep(&input, reply);
    if (step == Step::failed || !reply.empty()) return Read::failed;
  }
  return Read::plaintext;
}

bool SchannelSession::encrypt(std::string_view plain, std::string& record) {
  if (plain.size() > maxChunk_) return false;
  record.assign(header_ + plain.size() + trailer_, '\0');
  std::memcpy(record.data() + header_, plain.data(), plain.size());
  SecBuffer buffers[4] = {buffer(SECBUFFER_STREAM_HEADER, record.data(), header_),
                          buffer(SECBUFFER_DATA, record.data() + header_, plain.size()),
                          buffer(SECBUFFER_STREAM_TRAILER, record.data() + header_ + plain.size(), trailer_),
                          buffer(SECBUFFER_EMPTY)};
  SecBufferDesc desc{SECBUFFER_VERSION, 4, buffers};
  status_ = EncryptMessage(&h_->context, 0, &desc, 0);
  if (status_ != SEC_E_OK) return false;
  record.resize(buffers[0].cbBuffer + buffers[1].cbBuffer + buffers[2].cbBuffer);
  return true;
}

std::string SchannelSession::peerCertificateDer() {
  if (!h_->haveContext) return {};
  PCCERT_CONTEXT cert = nullptr;
  if (QueryContextAttributesW(&h_->context, SECPKG_ATTR_REMOTE_CERT_CONTEXT, &cert) != SEC_E_OK || !cert) return {};
  std::string der(reinterpret_cast<const char*>(cert->pbCertEncoded), cert->cbCertEncoded);
  CertFreeCertificateContext(cert);
  return der;
}

}  // namespace tavelo::net
