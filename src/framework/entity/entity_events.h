// Events of entity shows, fired on the bus with the show's user data.
#pragma once

#include <any>
#include <string>
#include <utility>

#include "engine/core/ref.h"
#include "framework/entity/entity.h"
#include "framework/event/game_event.h"

namespace fw {

// An entity has been shown: its logic's OnShow has run.
class ShowEntitySuccessEventArgs final : public GameEvent<ShowEntitySuccessEventArgs> {
 public:
  static ShowEntitySuccessEventArgs* Create(std::string entityLogicType, fw::Entity& entity, float duration,
                                            std::any userData) {
    auto* e = ReferencePool::Acquire<ShowEntitySuccessEventArgs>();
    e->entityLogicType_ = std::move(entityLogicType);
    e->entity_.Reset(&entity);
    e->entityId_ = entity.Id();
    e->duration_ = duration;
    e->userData_ = std::move(userData);
    return e;
  }
  void Clear() override {
    entityLogicType_.clear();
    entity_.Reset();
    entityId_ = 0;
    duration_ = 0.0f;
    userData_.reset();
  }

  // The class name the show asked for.
  const std::string& EntityLogicType() const { return entityLogicType_; }
  // Null once the instance is gone. By delivery the entity may have been hidden again: EntityId()
  // is the id of this show, compare it with Entity()->Id() before using the entity.
  fw::Entity* Entity() const { return entity_.Get(); }
  int EntityId() const { return entityId_; }
  // Seconds from the request to the show.
  float Duration() const { return duration_; }
  const std::any& UserData() const { return userData_; }

 private:
  std::string entityLogicType_;
  eng::Ref<fw::Entity> entity_;
  int entityId_ = 0;
  float duration_ = 0.0f;
  std::any userData_;
};

// A show could not be completed (unknown group or logic class, unreadable or broken asset).
class ShowEntityFailureEventArgs final : public GameEvent<ShowEntityFailureEventArgs> {
 public:
  static ShowEntityFailureEventArgs* Create(int entityId, std::string entityLogicType, std::string entityAssetName,
                                            std::string entityGroupName, std::string errorMessage, std::any userData) {
    auto* e = ReferencePool::Acquire<ShowEntityFailureEventArgs>();
    e->entityId_ = entityId;
    e->entityLogicType_ = std::move(entityLogicType);
    e->entityAssetName_ = std::move(entityAssetName);
    e->entityGroupName_ = std::move(entityGroupName);
    e->errorMessage_ = std::move(errorMessage);
    e->userData_ = std::move(userData);
    return e;
  }
  void Clear() override {
    entityId_ = 0;
    entityLogicType_.clear();
    entityAssetName_.clear();
    entityGroupName_.clear();
    errorMessage_.clear();
    userData_.reset();
  }

  int EntityId() const { return entityId_; }
  const std::string& EntityLogicType() const { return entityLogicType_; }
  const std::string& EntityAssetName() const { return entityAssetName_; }
  const std::string& EntityGroupName() const { return entityGroupName_; }
  const std::string& ErrorMessage() const { return errorMessage_; }
  const std::any& UserData() const { return userData_; }

 private:
  int entityId_ = 0;
  std::string entityLogicType_;
  std::string entityAssetName_;
  std::string entityGroupName_;
  std::string errorMessage_;
  std::any userData_;
};

}  // namespace fw
