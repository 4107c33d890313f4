// A state machine over states of one owner type: states live as long as the machine, one is current,
// and named data lets a state hand values to a later one. The procedures of the game are one such
// machine; the state machine manager keeps every machine by name.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/log.h"
#include "framework/fsm/typed_data.h"

namespace fw {

// The named data of a machine; its keys are declared by the states that hand the values over.
struct FsmData {
  static constexpr std::string_view kName = "FSM data";
};
template <typename T>
using FsmDataKey = TypedKey<T, FsmData>;

// Runs a set of states of which at most one is current, behind a base without the owner type so
// that machines of different owners can be kept and updated together. Building a machine calls
// OnInit on each state; Start then enters one, Update passes the frame times to it, and
// ChangeState leaves it before entering the next. Shutdown leaves the current state, calls
// OnDestroy on each state and drops the named data.
class FsmStateBase {
 public:
  virtual ~FsmStateBase() = default;
};

class FsmBase {
 public:
  explicit FsmBase(std::string name) : name_(std::move(name)) {}
  virtual ~FsmBase() = default;
  const std::string& Name() const { return name_; }
  virtual FsmStateBase* CurrentStateBase() const = 0;
  virtual bool IsRunning() const = 0;
  virtual void Update(float elapseSeconds, float realElapseSeconds) = 0;
  virtual void Shutdown() = 0;

 private:
  std::string name_;
};

template <typename TOwner>
class Fsm;

template <typename TOwner>
class FsmState : public FsmStateBase {
 public:
  using FsmType = Fsm<TOwner>;
  virtual void OnInit(FsmType&) {}
  virtual void OnEnter(FsmType&) {}
  virtual void OnUpdate(FsmType&, float /*elapseSeconds*/, float /*realElapseSeconds*/) {}
  // isShutdown: the whole machine is going away, not changing to another state.
  virtual void OnLeave(FsmType&, bool /*isShutdown*/) {}
  virtual void OnDestroy(FsmType&) {}

 protected:
  template <typename TState>
  void ChangeState(FsmType& fsm) {
    fsm.template ChangeState<TState>();
  }
};

template <typename TOwner>
class Fsm final : public FsmBase {
 public:
  using State = FsmState<TOwner>;

  Fsm(std::string name, TOwner& owner, std::vector<std::unique_ptr<State>> states)
      : FsmBase(std::move(name)), owner_(owner), states_(std::move(states)) {
    // All states are already stored, so OnInit can find its siblings with GetState, though those
    // later in the list are not yet initialised.
    for (auto& s : states_) s->OnInit(*this);
  }
  ~Fsm() override { Shutdown(); }

  TOwner& Owner() const { return owner_; }
  FsmStateBase* CurrentStateBase() const override { return current_; }
  State* CurrentState() const { return current_; }
  float CurrentStateTime() const { return currentTime_; }
  bool IsRunning() const override { return current_ != nullptr; }

  template <typename TState>
  TState* GetState() const {
    for (auto& s : states_) {
      // The first match in list order wins, and a state derived from TState matches too.
      if (auto* t = dynamic_cast<TState*>(s.get())) return t;
    }
    return nullptr;
  }

  template <typename TState>
  bool Start() {
    return Enter(GetState<TState>(), "start");
  }
  bool Start(State* state) { return Enter(state, "start"); }

  template <typename TState>
  void ChangeState() {
    // Looked up before anything is left, so a missing target keeps the current state running.
    // Asking for the current state's own type leaves and re-enters it.
    State* next = GetState<TState>();
    if (!next) {
      eng::Log::Error("FSM '{}' can not change state to a state it does not have.", Name());
      return;
    }
    if (current_) current_->OnLeave(*this, false);
    current_ = next;
    currentTime_ = 0.0f;
    // Comes last because OnEnter may itself change state; the nested change then completes and
    // nothing here overwrites it.
    current_->OnEnter(*this);
  }

  void Update(float elapseSeconds, float realElapseSeconds) override {
    if (!current_) return;
    // Added before OnUpdate, so a state entered at 0 reads 0.02 in its first update if that frame
    // took 0.02. The real elapsed time is not counted.
    currentTime_ += elapseSeconds;
    current_->OnUpdate(*this, elapseSeconds, realElapseSeconds);
  }

  void Shutdown() override {
    if (shutDown_) return;
    shutDown_ = true;
    if (current_) current_->OnLeave(*this, true);
    current_ = nullptr;
    for (auto& s : states_) s->OnDestroy(*this);
    data_.Clear();
  }

  // Named data.
  template <typename T>
  bool HasData(const FsmDataKey<T>& key) const {
    return data_.Has(key);
  }
  template <typename T>
  void SetData(const FsmDataKey<T>& key, std::type_identity_t<T> value) {
    data_.Set(key, std::move(value));
  }
  // The stored value, or `fallback` when absent or of another type (logged once).
  template <typename T>
  T GetData(const FsmDataKey<T>& key, std::type_identity_t<T> fallback = T()) const {
    return data_.Get(key, std::move(fallback));
  }
  template <typename T>
  bool RemoveData(const FsmDataKey<T>& key) {
    return data_.Remove(key);
  }

 private:
  bool Enter(State* state, const char* what) {
    if (current_) {
      eng::Log::Error("FSM '{}' is running, can not {} again.", Name(), what);
      return false;
    }
    if (!state) {
      eng::Log::Error("FSM '{}' can not {} a state it does not have.", Name(), what);
      return false;
    }
    current_ = state;
    currentTime_ = 0.0f;
    current_->OnEnter(*this);
    return true;
  }

  TOwner& owner_;
  std::vector<std::unique_ptr<State>> states_;
  State* current_ = nullptr;
  float currentTime_ = 0.0f;
  bool shutDown_ = false;
  TypedData<FsmData> data_;
};

}  // namespace fw
