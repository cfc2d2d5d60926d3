/*
 * Gives each Object a slot and a generation, so that a stale reference can be recognised, and
 * defers destruction to a flush. Destroy only queues an entry; FlushDestroyed resolves due entries
 * through Lookup, calls DestroyNow and finally frees what was handed to Bury. The constructor and
 * Unregister keep the slot table, free list and liveCount in step.
 */
#include "engine/core/Object.h"

#include "engine/core/Time.h"

#include <algorithm>

namespace Engine {
namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
struct PendingDestroy {
    uint32_t slot, generation;
    float dueTime;
};
std::vector<Slot>& Slots() {
    // Never freed: objects left in the tree at exit are destroyed by other statics' destructors,
    // which still need the table. Slot 0 is never used: it is the null reference.
    static auto* slots = new std::vector<Slot>(1);
    return *slots;
}
std::vector<uint32_t>& FreeSlots() {
    static auto* free = new std::vector<uint32_t>();
    return *free;
}
std::vector<PendingDestroy>& Pending() {
    static auto* pending = new std::vector<PendingDestroy>();
    return *pending;
}
size_t liveCount = 0;
std::vector<std::unique_ptr<Object>>& Buried() {
    static auto* buried = new std::vector<std::unique_ptr<Object>>();
    return *buried;
}
} // namespace

void ObjectRegistry::Bury(std::unique_ptr<Object> object) {
    Buried().push_back(std::move(object));
}

void ObjectRegistry::FreeBuried() {
    // Freeing may bury more (a destructor releasing children); repeat until empty.
    while (!Buried().empty()) {
        std::vector<std::unique_ptr<Object>> batch;
        // Swapped out so that destructors calling Bury add to a separate list, not the one being
        // torn down; the batch dies at the end of each pass.
        batch.swap(Buried());
    }
}

Object::Object() {
    auto& slots = Slots();
    auto& free = FreeSlots();
    if (!free.empty()) {
        slot_ = free.back();
        free.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[slot_].object = this;
    generation_ = slots[slot_].generation;
    ++liveCount;
}

Object::~Object() {
    Unregister();
}

void Object::Unregister() {
    // Slot 0 marks an object already unregistered, so a second call, such as the destructor's,
    // does not free the slot twice.
    if (slot_ == 0) return;
    auto& slot = Slots()[slot_];
    slot.object = nullptr;
    // Makes old references fail: one to slot 3, generation 1 gets null from Lookup, even after a
    // new object takes slot 3 with generation 2.
    ++slot.generation;
    FreeSlots().push_back(slot_);
    slot_ = 0;
    --liveCount;
}

void Object::Destroy(Object* object, float delaySeconds) {
    if (!object || object->destroyRequested_) return;
    if (delaySeconds <= 0) {
        object->destroyRequested_ = true;
        Pending().push_back({object->slot_, object->generation_, -1}); // due at this frame's end
        return;
    }
    // destroyRequested_ stays unset until the entry falls due, so a Destroy without delay can
    // still overtake this one.
    Pending().push_back({object->slot_, object->generation_, Time::time() + delaySeconds});
}

void Object::DestroyImmediate(Object* object) {
    if (!object) return;
    // Set before DestroyNow so that a Destroy of the same object from within it returns early.
    object->destroyRequested_ = true;
    object->DestroyNow();
}

Object* ObjectRegistry::Lookup(uint32_t slot, uint32_t generation) {
    if (slot == 0) return nullptr;
    const auto& slots = Slots();
    if (slot >= slots.size() || slots[slot].generation != generation) return nullptr;
    return slots[slot].object;
}

size_t ObjectRegistry::LiveCount() {
    return liveCount;
}

void ObjectRegistry::FlushDestroyed(float now) {
    auto& pending = Pending();
    // Destroying may request more destroys (OnDestroy handlers); loop until none are due.
    for (bool again = true; again;) {
        again = false;
        std::vector<PendingDestroy> due;
        // Entries not yet due move to the front, order kept. At now 5, due times -1, 7, 5 leave 7
        // pending and run -1, then 5.
        auto split = std::stable_partition(pending.begin(), pending.end(),
                                           [now](const PendingDestroy& p) { return p.dueTime > now; });
        // Copied out first, because DestroyNow may add to pending while the loop below runs.
        due.assign(split, pending.end());
        pending.erase(split, pending.end());
        for (const auto& p : due) {
            // An object unregistered since its request fails the generation check and is skipped.
            if (Object* o = Lookup(p.slot, p.generation)) {
                o->destroyRequested_ = true;
                o->DestroyNow();
                again = true;
            }
        }
    }
    FreeBuried();
}

} // namespace Engine
