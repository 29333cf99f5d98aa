/*
 * Keeps the observers in a shared list of entries. Each subscription holds one entry and a weak
 * link back to that list. Destroying a subscription marks its entry dead and removes it if the
 * list still exists. Announce works on a copy of the list and skips dead entries.
 */
#include "settings/change_notice.h"

#include <algorithm>

namespace zeph {

struct TChangeNotice::TSubscription::TEntry {
  TObserver observer;
  bool live = true;
};

TChangeNotice::TSubscription& TChangeNotice::TSubscription::operator=(TSubscription&& other) noexcept {
  if (this != &other) {
    // The old entry moves into a temporary, whose destructor unsubscribes it before the other's
    // entry is taken.
    TSubscription gone(std::move(*this));
    list_ = std::move(other.list_);
    entry_ = std::move(other.entry_);
  }
  return *this;
}

TChangeNotice::TSubscription::~TSubscription() {
  if (!entry_) return;
  // The flag matters while an Announce copy still holds the entry after it leaves the list.
  entry_->live = false;
  if (auto list = list_.lock()) std::erase(*list, entry_);
}

TChangeNotice::TSubscription TChangeNotice::Subscribe(TObserver observer) {
  TSubscription subscription;
  subscription.entry_ = std::make_shared<TSubscription::TEntry>(TSubscription::TEntry{std::move(observer)});
  subscription.list_ = observers_;
  observers_->push_back(subscription.entry_);
  return subscription;
}

void TChangeNotice::Announce() const {
  // Observers may subscribe or leave while they are told.
  const std::vector<std::shared_ptr<TSubscription::TEntry>> told = *observers_;
  for (const auto& entry : told)
    if (entry->live) entry->observer();
}

}  // namespace zeph
