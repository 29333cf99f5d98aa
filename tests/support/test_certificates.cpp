/*
 * Makes, once per test program, a private P-256 certificate authority and five leaf certificates,
 * and writes each certificate and key as PEM files in a temporary folder that lives as long as the
 * object. Get builds the set on its first call through function-local statics, so every later call
 * shares the same files or the same failure text. Make creates the authority and writes its
 * certificate, then calls Issue for each leaf in turn and stops at the first failure. Issue builds
 * each certificate with NewCertificate, writes it with WritePem and records its Fingerprint. At
 * the end the client's certificate and key are joined into one file.
 */
#include "support/test_certificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include "net/peer_certificate.h"

namespace zeph::test {
namespace {

// 3 * 24 * 60 * 60 = 259200 seconds, added to the current time for notAfter.
constexpr long kValidSeconds = 3 * 24 * 60 * 60;

// Deleters, so that the unique_ptr aliases below release keys and certificates through OpenSSL's
// own free functions.
struct TFreeKey {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct TFreeCertificate {
  void operator()(X509* certificate) const { X509_free(certificate); }
};
using TKey = std::unique_ptr<EVP_PKEY, TFreeKey>;
using TCertificate = std::unique_ptr<X509, TFreeCertificate>;

// A name as "/CN=irc.test/O=Zephlora bouncer".
bool SetSubject(X509* certificate, const std::string& subject) {
  // Entries are appended to the certificate's own subject name object, in the order they appear in
  // the text.
  X509_NAME* name = X509_get_subject_name(certificate);
  std::istringstream fields(subject);
  std::string field;
  // For "/CN=irc.test" this drops the empty text before the slash, so a subject must start with
  // "/" or its first field is lost.
  std::getline(fields, field, '/');  // before the first "/"
  while (std::getline(fields, field, '/')) {
    size_t equals = field.find('=');
    // A field without "=" fails the whole subject, and NewCertificate then returns null.
    if (equals == std::string::npos) return false;
    const std::string value = field.substr(equals + 1);
    // "CN=irc.test" splits at the "=" into type "CN" and value "irc.test". The -1 and 0 append the
    // entry at the end, in a set of its own.
    if (!X509_NAME_add_entry_by_txt(name, field.substr(0, equals).c_str(), MBSTRING_UTF8,
                                    reinterpret_cast<const unsigned char*>(value.data()),
                                    static_cast<int>(value.size()), -1, 0))
      return false;
  }
  return true;
}

// An extension in the configuration syntax, such as "DNS:irc.test,IP:127.0.0.1".
bool AddExtension(X509* certificate, X509* issuer, int nid, const std::string& value) {
  X509V3_CTX context;
  // The issuer is given so that extensions such as authorityKeyIdentifier can read its key
  // identifier. There is no configuration database, so every value must be complete in itself.
  X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
  if (!extension) return false;
  bool added = X509_add_ext(certificate, extension, -1) == 1;
  // X509_add_ext stores a copy, so the extension is freed here whether or not it was added.
  X509_EXTENSION_free(extension);
  return added;
}

// A certificate for `key` with a random serial number, valid from now on
// for three days. Without an issuer it signs itself.
TCertificate NewCertificate(EVP_PKEY* key, const std::string& subject, X509* issuer, EVP_PKEY* issuer_key,
                            const std::vector<std::pair<int, std::string>>& extensions) {
  TCertificate certificate(X509_new());
  unsigned char serial[16];
  // The serial is 16 random bytes. A failed allocation or a failed random source gives null.
  if (!certificate || RAND_bytes(serial, sizeof serial) != 1) return nullptr;
  // Clearing the top bit keeps the big-endian 128-bit number's sign bit off.
  serial[0] &= 0x7F;  // positive
  BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
  // BN_to_ASN1_INTEGER writes the value into the certificate's own serial, so the BIGNUM can be
  // freed straight away.
  bool ok = number && BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate.get()));
  BN_free(number);
  // Each step runs only while ok holds, so the first failure skips the rest. notBefore is set to
  // now, and notAfter to now plus kValidSeconds.
  ok = ok && X509_set_version(certificate.get(), X509_VERSION_3) &&
       X509_gmtime_adj(X509_getm_notBefore(certificate.get()), 0) &&
       X509_gmtime_adj(X509_getm_notAfter(certificate.get()), kValidSeconds) &&
       X509_set_pubkey(certificate.get(), key) && SetSubject(certificate.get(), subject);
  // The subject is already set at this point, so a self-signed certificate copies its issuer name
  // from itself. Otherwise the name and the extension context come from the authority.
  X509* signer = issuer ? issuer : certificate.get();
  ok = ok && X509_set_issuer_name(certificate.get(), X509_get_subject_name(signer));
  for (const auto& [nid, value] : extensions) ok = ok && AddExtension(certificate.get(), signer, nid, value);
  // Signed with SHA-256, using the issuer's key when there is an issuer and the certificate's own
  // key otherwise. X509_sign returns the signature size, which is positive on success.
  ok = ok && X509_sign(certificate.get(), issuer ? issuer_key : key, EVP_sha256()) > 0;
  return ok ? std::move(certificate) : nullptr;
}

// Writes the key, unencrypted and without a passphrase, when key is set; otherwise it writes the
// certificate. The result of BIO_free counts too, so a failed close fails the write.
bool WritePem(const std::string& path, EVP_PKEY* key, X509* certificate) {
  BIO* file = BIO_new_file(path.c_str(), "wb");
  if (!file) return false;
  bool ok = key ? PEM_write_bio_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr)
                : PEM_write_bio_X509(file, certificate);
  return BIO_free(file) == 1 && ok;
}

// A SHA-256 digest over the certificate, turned into text by FingerprintText.
std::string Fingerprint(X509* certificate) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  X509_digest(certificate, EVP_sha256(), digest, &length);
  return FingerprintText(digest, length);
}

// Reads the whole file as bytes; a file that cannot be opened gives empty text.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

// The authority's key and certificate, both owned, and freed when Make returns.
struct TTestCertificates::TAuthority {
  TKey key;
  TCertificate certificate;
};

// The lambda runs once, on the first call. On a later failed call *why gets the same stored text;
// on success *why is left untouched.
const TTestCertificates* TTestCertificates::Get(std::string* why) {
  static std::string failure;
  static std::unique_ptr<TTestCertificates> made = [] {
    auto certificates = std::make_unique<TTestCertificates>();
    if (!certificates->Make(&failure)) certificates.reset();
    return certificates;
  }();
  if (!made && why) *why = failure;
  return made.get();
}

bool TTestCertificates::Make(std::string* why) {
  // If key generation fails, the certificate stays null and ok below starts false.
  TAuthority ca{TKey(EVP_EC_gen("P-256")), nullptr};
  if (ca.key)
    ca.certificate = NewCertificate(ca.key.get(), "/CN=Zephlora Test CA", nullptr, nullptr,
                                    {{NID_basic_constraints, "critical,CA:TRUE"},
                                     {NID_key_usage, "critical,keyCertSign,cRLSign"},
                                     {NID_subject_key_identifier, "hash"}});
  authority = dir_.File("ca.pem");
  bool ok = ca.certificate && WritePem(authority, nullptr, ca.certificate.get());
  // The leaves are issued one after another, each only while every earlier step succeeded.
  ok = ok && Issue(ca, "server", "/CN=irc.test", "DNS:irc.test,IP:127.0.0.1", false, &server);
  ok = ok && Issue(ca, "renewed", "/CN=irc.test", "DNS:irc.test,IP:127.0.0.1", false, &renewed);
  ok = ok && Issue(ca, "self", "/CN=irc.test/O=Zephlora bouncer", "DNS:irc.test,IP:127.0.0.1", true, &self_signed);
  ok = ok && Issue(ca, "elsewhere", "/CN=elsewhere.test", "DNS:elsewhere.test", false, &elsewhere);
  ok = ok && Issue(ca, "client", "/CN=alice", "DNS:alice.test", false, &client);
  if (!ok) {
    *why = "the test certificates could not be made";
    return false;
  }
  client_pem = dir_.File("client-both.pem");
  // The certificate comes first and its key after it, copied from the files that Issue wrote.
  std::ofstream(client_pem, std::ios::binary) << ReadText(client.certificate) << ReadText(client.key);
  return true;
}

bool TTestCertificates::Issue(const TAuthority& ca, const std::string& name, const std::string& subject,
                              const std::string& names, bool self_signed, TCertificateFiles* files) {
  // Every leaf gets a fresh key, so server and renewed share their names but differ in key and
  // fingerprint.
  TKey key(EVP_EC_gen("P-256"));
  if (!key) return false;
  std::vector<std::pair<int, std::string>> extensions = {{NID_subject_alt_name, names}};
  // "keyid" copies the authority's subject key identifier; a self-signed leaf has no authority to
  // point to.
  if (!self_signed) extensions.emplace_back(NID_authority_key_identifier, "keyid");
  TCertificate certificate = self_signed
                                 ? NewCertificate(key.get(), subject, nullptr, nullptr, extensions)
                                 : NewCertificate(key.get(), subject, ca.certificate.get(), ca.key.get(), extensions);
  if (!certificate) return false;
  files->certificate = dir_.File(name + ".pem");
  files->key = dir_.File(name + ".key");
  files->fingerprint = Fingerprint(certificate.get());
  return WritePem(files->certificate, nullptr, certificate.get()) && WritePem(files->key, key.get(), nullptr);
}

}  // namespace zeph::test
