/*
 * Acts on a line once it has been added to a unit log or a channel log. A keyword hit goes through
 * TDisplayNotifier to the tree mark, the title blink and the sound, and into the keyword history.
 * URLs go into the URL history and, when set, into the clip queue. Both paths build their history
 * entry with HistoryEntry from the line's source and its origin.
 */
#include "display/line_reactions.h"

#include "display/display_notifier.h"
#include "display/keyword_matcher.h"
#include "display/line_history.h"
#include "display/url_clip_queue.h"

namespace zeph {
namespace {

// The category of server replies and the other kinds shown like them.
constexpr int kReplyCategory = 15;

}  // namespace

TLineReactions::TLineReactions(const TKeywordMatcher& keywords, TDisplayNotifier& notifier,
                               TLineHistory& keyword_history, TLineHistory& url_history, TUrlClipQueue& clip_queue)
    : keywords_(keywords),
      notifier_(notifier),
      keyword_history_(keyword_history),
      url_history_(url_history),
      clip_queue_(clip_queue) {}

void TLineReactions::AfterLineAdded(const TLineOrigin& origin, const TLogLineSource& source, const TLogLine& line) {
  if (line.keyword_hit) OnKeywordHit(origin, source, line);
  if (!line.urls.empty()) OnUrlsSeen(origin, source, line);
}

void TLineReactions::OnKeywordHit(const TLineOrigin& origin, const TLogLineSource& source, const TLogLine& line) {
  // When the target's keyword switch is off there is no reaction at all, not even a history entry.
  if (!origin.keyword_switch) return;
  if (origin.quiet) {
    keyword_history_.Add(HistoryEntry(origin, source, line));
    return;
  }
  notifier_.SetKeywordMark(origin.unit, origin.channel);
  // The title blinks only when the keyword settings ask for it and the main window is not active.
  if (keywords_.Settings().blink_title && !notifier_.IsMainWindowActive()) notifier_.BlinkTitle();
  if (settings_.enable_keyword_sound) notifier_.PlaySound(origin.unit, settings_.keyword_sound_file);
  keyword_history_.Add(HistoryEntry(origin, source, line));
}

void TLineReactions::OnUrlsSeen(const TLineOrigin& origin, const TLogLineSource& source, const TLogLine& line) {
  // Own lines are skipped unless record_url_in_my_message is set, and unit-log lines of the reply
  // category are skipped while ignore_url_in_console_reply is set.
  if (IsOwnLine(origin, line) && !settings_.record_url_in_my_message) return;
  if (origin.channel == kNoNode && line.category == kReplyCategory && settings_.ignore_url_in_console_reply) return;
  url_history_.Add(HistoryEntry(origin, source, line));
  // Clipping also requires IsMessageCategory to accept the category; each URL range is cut out of
  // the text and queued on its own.
  if (settings_.auto_clip_url && IsMessageCategory(line.category)) {
    std::string_view text = line.text;
    for (const TTextRange& url : line.urls) clip_queue_.Push(text.substr(url.start, url.Length()));
  }
}

bool TLineReactions::IsOwnLine(const TLineOrigin& origin, const TLogLine& line) const {
  // nick_class 1 always counts as own; otherwise the nick must equal the current nick, and an
  // empty nick never does.
  return line.nick_class == 1 || (!line.nick.empty() && line.nick == origin.current_nick);
}

// A copy of the line that leads back to it; channel lines name their unit
// and channel in the place piece. The copy is made over the previous one,
// whose buffers mostly hold it without allocating.
const TLogLineSource& TLineReactions::HistoryEntry(const TLineOrigin& origin, const TLogLineSource& source,
                                                   const TLogLine& line) {
  // The returned reference is to entry_, which the next call overwrites.
  entry_ = source;
  if (origin.channel != kNoNode) entry_.place = origin.history_place;
  entry_.link_key = TLinkKey::ForLine(origin.unit, origin.channel, line.serial);
  entry_.unit = origin.unit;
  entry_.channel = origin.channel;
  return entry_;
}

}  // namespace zeph
