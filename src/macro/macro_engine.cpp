/*
 * Holds one unit's macro files and runs their items against events. The files load lazily on the
 * first event after an unload, into a shared list that each event walk holds a reference to. The
 * current event lives in event_: it is swapped in around each run and restored afterwards. A run
 * started while another is under way therefore leaves the outer event intact.
 */
#include "macro/macro_engine.h"

#include <utility>

#include "macro/macro_actions.h"
#include "macro/macro_match.h"
#include "macro/macro_substitutions.h"

namespace zeph {

TMacroEngine::TMacroEngine(TMacroHost& host, std::filesystem::path macro_folder, std::filesystem::path data_folder)
    : host_(host), macro_folder_(std::move(macro_folder)), data_folder_(std::move(data_folder)) {}

TMacroContext TMacroEngine::Context() const {
  // Built fresh on each call, with the time taken from clock() and random copied in.
  TMacroContext context{event_, host_, data_folder_, clock()};
  context.random = random;
  return context;
}

void TMacroEngine::LoadMacroFiles() {
  auto files = std::make_shared<std::vector<TMacroFile>>();
  // A copy: dropping a binding changes the unit's list.
  for (const std::string& name : host_.MacroFileNames()) {
    TMacroFile file;
    if (LoadMacroFile(macro_folder_, name, &file)) {
      files->push_back(std::move(file));
    } else {
      host_.RemoveMacroFile(name);  // gone or unreadable: the binding goes
    }
  }
  files_ = std::move(files);
  loaded_ = true;
}

void TMacroEngine::UnloadMacroFiles() {
  files_.reset();
  loaded_ = false;
}

bool TMacroEngine::OfferEvent(const TIrcMessage& message, std::string_view my_nick) {
  if (host_.MacroFileNames().empty()) return false;
  if (!loaded_) LoadMacroFiles();
  // The local copy keeps the list alive for this walk even if files_ is reset or replaced while
  // items run.
  std::shared_ptr<const std::vector<TMacroFile>> files = files_;
  if (!files || files->empty()) return false;
  // The previous event is kept aside and put back after the walk.
  TMacroEvent outer = std::exchange(event_, MakeMacroEvent(message, my_nick));
  bool ran = RunMatchingItems(*files);
  event_ = std::move(outer);
  return ran;
}

bool TMacroEngine::RunMatchingItems(const std::vector<TMacroFile>& files) {
  bool ran = false;
  // One context serves the whole walk, so every item sees the same event and the same time.
  const TMacroContext context = Context();
  for (const TMacroFile& file : files) {
    for (const TMacroItem& item : file.items) {
      if (!MatchItem(item, context)) continue;
      RunMacroItem(item, false, context, host_);
      ran = true;
      // stop ends only the current file; later files are still matched.
      if (item.stop) break;
    }
  }
  return ran;
}

void TMacroEngine::RunMenuItem(const TMacroItem& item, TMacroEvent event) {
  TMacroEvent outer = std::exchange(event_, std::move(event));
  RunMacroItem(item, true, Context(), host_);
  event_ = std::move(outer);
}

std::string TMacroEngine::ExpandText(std::string_view text, std::string_view my_nick) {
  // Text outside any event: only my_nick is set, so the other event variables come out empty.
  TMacroEvent outer = std::exchange(event_, TMacroEvent{});
  event_.my_nick = my_nick;
  std::string expanded = ExpandSubstitutions(text, false, Context());
  event_ = std::move(outer);
  return expanded;
}

}  // namespace zeph
