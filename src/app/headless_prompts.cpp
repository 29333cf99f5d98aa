/*
 * Tells an untrusted certificate on standard error, converting the unit's name and the refusal
 * reason to UTF-8, and prints the fingerprint twice: once to read and once inside the
 * TLSFingerprint= line to paste into the tree file given at construction.
 */
#include "app/headless_prompts.h"

#include <cstdio>

#include "engine/unit.h"
#include "platform/cp932.h"
#include "platform/file_names.h"

namespace zeph {

void THeadlessPrompts::AskAboutCertificate(TUnit& unit, const TPeerCertificate& certificate) {
  std::fprintf(stderr,
               "zephlora: %s: the server's certificate is not trusted (%s), not connecting.\n"
               "  Its SHA-256 fingerprint is %s. To trust it, write\n"
               "  TLSFingerprint=%s\n"
               "  in the server's section of %s and start again.\n",
               cp932::ToUtf8(unit.Name()).c_str(), cp932::ToUtf8(certificate.reason).c_str(),
               certificate.fingerprint.c_str(), certificate.fingerprint.c_str(), Utf8FromPath(tree_file_).c_str());
}

}  // namespace zeph
