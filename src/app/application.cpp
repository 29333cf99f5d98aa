/*
 * Owns the profile's settings files and builds the world with its protocol, DCC and macro
 * services. The calls run in order: LoadAllSettings, then CreateWorld (Start makes it if needed),
 * Start, and finally Shutdown. A tree.ini that cannot be used sets tree_trouble_, which stops that
 * file from ever being saved over. Shutdown waits on a polling timer until no unit is waiting for
 * its QUIT to close, or until the deadline passes, and then runs the caller's callback once.
 */
#include "app/application.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "app/version1_import.h"
#include "settings/ini_file.h"
#include "settings/ini_writer.h"
#include "settings/preference_file.h"
#include "settings/settings_file_check.h"
#include "settings/tree_file.h"
#include "platform/cp932.h"
#include "platform/save_failures.h"
#include "platform/sjis.h"
#include "platform/string_printf.h"
#include "platform/file_names.h"

namespace zeph {
namespace {

// While waiting for the servers to close, look this often.
constexpr int kShutdownPollMs = 100;

// Why a settings file cannot be used: for standard error, and for the
// console in the program's own words.
std::string TroubleInEnglish(const TSettingsFileCheck& check) {
  // An empty string stands for no trouble; kNone breaks out to it.
  switch (check.trouble) {
    case TSettingsFileTrouble::kFolder: return "it is a folder";
    case TSettingsFileTrouble::kUnreadable: return std::string("it cannot be read: ") + std::strerror(check.error);
    case TSettingsFileTrouble::kEmpty: return "it is empty";
    case TSettingsFileTrouble::kNoSettings: return "it holds no settings";
    case TSettingsFileTrouble::kNone: break;
  }
  return {};
}

std::string TroubleInJapanese(const TSettingsFileCheck& check) {
  switch (check.trouble) {
    case TSettingsFileTrouble::kFolder: return Sjis("フォルダです");
    // The message is built with Sjis so that it matches the format text in LoadTreeFile, which
    // also converts the file's path with cp932::FromUtf8.
    case TSettingsFileTrouble::kUnreadable: return Sjis("読み込めません: ") + std::strerror(check.error);
    case TSettingsFileTrouble::kEmpty: return Sjis("空のファイルです");
    case TSettingsFileTrouble::kNoSettings: return Sjis("設定ファイルではありません");
    case TSettingsFileTrouble::kNone: break;
  }
  return {};
}

}  // namespace

TApplication::TApplication(IEventLoop& loop, TAppFolders folders)
    : loop_(loop),
      folders_(std::move(folders)),
      preferences_(DefaultPreferences()),
      shutdown_timer_(loop, [this] { CheckShutdown(); }) {}

TApplication::~TApplication() {
  // The timer stops first, so CheckShutdown cannot fire while the members are being torn down.
  shutdown_timer_.Stop();
  // Closing transfers look their units up in the world: it goes last.
  if (world_) {
    // The listener captures world_, so it is cleared while the world still exists.
    SetSaveFailureListener(nullptr);
    world_->SetDcc(nullptr);
    world_->SetMacros(nullptr);
  }
  // The world has already dropped its pointers to these services, so nothing in it points at them
  // while they are destroyed.
  dcc_.reset();
  macros_.reset();
  world_.reset();
}

void TApplication::LoadAllSettings() {
  window_layout_ = LoadWindowLayout(WindowFile());
  LoadTreeFile();
  LoadPreferences(PreferenceFile(), &preferences_);
  // view.ini is optional, and a load that fails leaves the view settings and formats as they were.
  if (std::filesystem::exists(ViewFile())) {
    TIniFile view(false);
    if (view.Load(ViewFile())) {
      view_settings_.ReadViewSettings(view, true, false);
      formats_.Load(view);
    }
  }
  popup_menu_ = LoadPopupMenu(PopupMenuFile());
}

void TApplication::LoadTreeFile() {
  // Cleared so that a reload, such as the one after an import, forgets an earlier trouble.
  tree_trouble_.clear();
  TSettingsFileCheck check = CheckSettingsFile(TreeFile());
  if (check.trouble == TSettingsFileTrouble::kNone) {
    LoadTree(TreeFile(), &tree_);
    return;
  }
  std::fprintf(stderr, "zephlora: %s cannot be used (%s); no server is loaded and the file is left as it is\n",
               Utf8FromPath(TreeFile()).c_str(), TroubleInEnglish(check).c_str());
  tree_trouble_ = StringPrintf(Sjis("サーバツリー %s を読み込めませんでした: %s"),
                               cp932::FromUtf8(Utf8FromPath(TreeFile())).c_str(), TroubleInJapanese(check).c_str());
}

// The user's file, which we could not read, is worth more than our copy.
bool TApplication::SaveTreeFile(const TWorldConfig& tree) {
  tree_ = tree;
  // tree_ follows the new tree even when the write is refused, and the result is false for as long
  // as the file had trouble.
  return tree_trouble_.empty() && SaveTree(TreeFile(), tree);
}

bool TApplication::SaveAllSettings() {
  bool ok = SaveWindowLayout(WindowFile(), window_layout_);
  // Before Start the world may not exist yet, so the tree is saved as it was loaded.
  ok &= SaveTreeFile(units_loaded_ ? world_->CollectConfig() : tree_);
  ok &= SavePreferences();
  // The view sections are written by whoever changes them (the settings
  // dialog); a save of the formats keeps them, and any key we do not know, as they are.
  ok &= SaveFormats();
  return ok;
}

TImportReport TApplication::ImportVersion1Settings(const std::filesystem::path& source) {
  TImportSettings settings{preferences_, tree_, view_settings_, window_layout_};
  settings.view.formats = formats_;
  TImportReport report = ImportVersion1(source, folders_.version1_user, folders_, &settings);
  // Loading every file again means the settings in memory end up as the import left them on disk.
  LoadAllSettings();
  return report;
}

bool TApplication::SaveFormats() {
  return SaveIniSection(ViewFile(), "Format", TFilePrivacy::Shared,
                        [this](TIniWriter& writer) { formats_.Save(writer); });
}

bool TApplication::SaveWindowLayoutOnce() {
  if (window_layout_saved_) return true;
  // The flag is set before writing, so a write that fails is not tried again either.
  window_layout_saved_ = true;
  return SaveWindowLayout(WindowFile(), window_layout_);
}

bool TApplication::SavePreferences() { return ::zeph::SavePreferences(PreferenceFile(), preferences_); }

bool TApplication::PreferencesChanged() {
  // Before CreateWorld there is no world to tell, but the file is still written.
  if (world_) world_->PreferencesChanged();
  return SavePreferences();
}

void TApplication::CreateWorld() {
  world_ = std::make_unique<TWorld>(loop_, preferences_, formats_);
  world_->LogFiles().batch.Attach(loop_);
  protocol_ = std::make_unique<TProtocol>(*world_);
  world_->SetProtocol(protocol_.get());
  dcc_ = std::make_unique<TDccService>(*world_);
  world_->SetDcc(dcc_.get());
  macros_ = std::make_unique<TMacros>(*world_, TMacroFolders{folders_.macro, folders_.macro_data, folders_.macro_sound});
  world_->SetMacros(macros_.get());
  macros_->SetCommands(&commands_);
  world_->save_tree = [this](const TWorldConfig& tree) { return SaveTreeFile(tree); };
  world_->config_folder = folders_.config;
  world_->StsPolicies().Load(StsFile());
  // The trouble is reported now because the console only exists once there is a world.
  if (!tree_trouble_.empty()) world_->ReportError(tree_trouble_);
  // A settings file the disk refuses is told in the console, as the log files are.
  SetSaveFailureListener([this](const std::string& text) { world_->ReportError(text); });
}

void TApplication::Start(const std::vector<std::string>& server_names) {
  if (!world_) CreateWorld();
  world_->Attach();
  world_->LoadUnits(tree_);
  // This is set after LoadUnits, so from here on saves collect the tree from the world's units.
  units_loaded_ = true;
  world_->StartConnections(server_names);
}

void TApplication::Shutdown(bool quick, std::function<void()> done) {
  // A second request is ignored and keeps the first request's callback.
  if (shutting_down_) return;
  shutting_down_ = true;
  shutdown_done_ = std::move(done);
  if (world_) world_->ShutdownAll(quick);
  // Here done runs at once, inside Shutdown itself.
  if (quick || !AnyServerClosing()) {
    FinishShutdown();
    return;
  }
  // For example, if NowMs is 10000, the deadline is 15000, and CheckShutdown runs every 100 ms
  // until then.
  shutdown_deadline_ = loop_.NowMs() + kQuitWaitMs;
  shutdown_timer_.Start(kShutdownPollMs);
}

bool TApplication::AnyServerClosing() const {
  if (!world_) return false;
  for (const auto& unit : world_->Units()) {
    if (unit->IsWaitingForQuit()) return true;
  }
  return false;
}

void TApplication::CheckShutdown() {
  if (AnyServerClosing() && loop_.NowMs() < shutdown_deadline_) return;
  FinishShutdown();
}

void TApplication::FinishShutdown() {
  shutdown_timer_.Stop();
  // A channel joined while the servers were closing is kept too.
  if (world_) world_->SavePendingTree();
  // The callback moves to a local and the member is cleared first, so it runs only once even if
  // done reaches back into this object.
  std::function<void()> done = std::move(shutdown_done_);
  shutdown_done_ = nullptr;
  if (done) done();
}

}  // namespace zeph
