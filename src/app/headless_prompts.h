#pragma once

#include <filesystem>

#include "engine/world_hooks.h"

namespace zeph {

// Headless, nobody is there to ask: a refused certificate is told on
// standard error, with what to write in tree.ini to trust it, and the unit
// stays disconnected.
class THeadlessPrompts final : public TUserPrompts {
 public:
  explicit THeadlessPrompts(std::filesystem::path tree_file) : tree_file_(std::move(tree_file)) {}
  void AskAboutCertificate(TUnit& unit, const TPeerCertificate& certificate) override;

 private:
  std::filesystem::path tree_file_;
};

}  // namespace zeph
