#pragma once
// The bases of every model: change notification, the integer id with its item kind, and the
// purchased flag with its price.
#include "common/models/IChangeModel.h"
#include "common/models/IPriceInfo.h"
#include "engine/core/Event.h"

#include <memory>

namespace Kestrim::Pazzim::Core::Models {

enum class BaseItemType { None = 0, Puzzle = 1, LevelsPack = 2, Achievement = 3, Quest = 4 };

class BaseChangeModel : public virtual Impl::IChangeModel {
public:
    BaseChangeModel() = default;
    BaseChangeModel(const BaseChangeModel&) = delete;
    BaseChangeModel& operator=(const BaseChangeModel&) = delete;
    ~BaseChangeModel() override = default;

    Impl::ChangeToken AddChangedEvent(std::function<void(const std::string&)> callback) override;
    Impl::ChangeToken AddChangedEvent(std::function<void()> callback) override;
    void RemoveChangedEvent(Impl::ChangeToken token) override;

    void OnModelChanged() { OnChanged.Invoke(); }
    void OnModelChangedForType(const std::string& kind) { OnChangeByType.Invoke(kind); }
    virtual void InternalDispose(); // removes every listener of both lists
    void Dispose() { InternalDispose(); }

    Engine::Event<> OnChanged;
    Engine::Event<const std::string&> OnChangeByType;
};

class BaseItemModel : public BaseChangeModel {
public:
    int ID() const { return id; }
    virtual BaseItemType Type() const { return BaseItemType::None; }
    static void SetID(BaseItemModel& item, int id); // sets the id and raises OnChanged

protected:
    int id = 0;
};

class IPurchaseItemModel {
public:
    virtual ~IPurchaseItemModel() = default;
    virtual bool IsPurchased() const = 0;
    virtual std::shared_ptr<Pazzim::Models::IPriceInfo> PriceInfo() const = 0;
    virtual void SetPriceInfo(std::shared_ptr<Pazzim::Models::IPriceInfo> price) = 0;
};

class PurchaseableItemModel : public BaseItemModel, public IPurchaseItemModel {
public:
    bool IsPurchased() const override { return isPurchased; }
    std::shared_ptr<Pazzim::Models::IPriceInfo> PriceInfo() const override { return priceInfo; }
    void SetPriceInfo(std::shared_ptr<Pazzim::Models::IPriceInfo> price) override {
        priceInfo = std::move(price);
    }
    virtual void Purchase(); // sets the flag and raises OnChanged once; later calls do nothing

protected:
    bool isPurchased = false;
    std::shared_ptr<Pazzim::Models::IPriceInfo> priceInfo; // empty until the price list fills it
};

} // namespace Kestrim::Pazzim::Core::Models
