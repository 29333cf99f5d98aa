#pragma once

#include <functional>
#include <memory>
#include <vector>

// Tells whoever reads a setting that it changed, as the model announces its
// own changes: the one who changes the setting announces it once, and every
// reader (the world, open views, lists) takes the new value at once. Nobody
// polls a setting or has to remember whom to tell.
namespace zeph {

class TChangeNotice {
 public:
  using TObserver = std::function<void()>;

  // Observes until it is destroyed; a notice that goes first leaves it
  // harmless.
  class TSubscription {
   public:
    TSubscription() = default;
    TSubscription(TSubscription&&) noexcept = default;
    TSubscription& operator=(TSubscription&& other) noexcept;
    ~TSubscription();

   private:
    friend class TChangeNotice;
    struct TEntry;
    std::weak_ptr<std::vector<std::shared_ptr<TEntry>>> list_;
    std::shared_ptr<TEntry> entry_;
  };

  TChangeNotice() = default;
  TChangeNotice(const TChangeNotice&) = delete;
  TChangeNotice& operator=(const TChangeNotice&) = delete;

  [[nodiscard]] TSubscription Subscribe(TObserver observer);
  // Every observer, in the order they subscribed; one that unsubscribes
  // while others are told is not told.
  void Announce() const;

 private:
  std::shared_ptr<std::vector<std::shared_ptr<TSubscription::TEntry>>> observers_ =
      std::make_shared<std::vector<std::shared_ptr<TSubscription::TEntry>>>();
};

}  // namespace zeph
