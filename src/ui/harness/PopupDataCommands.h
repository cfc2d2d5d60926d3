#pragma once
// Driver commands that open a popup the way its requester configures it and record its answers,
// for popups that need a model or data keys (the start, result and bonus popups):
//   {"cmd":"popup_open","type":"TakedPicturePopup","puzzle":"pp0p1","data":{"win_regular":40,"animate":true}}
//       requests the type as its requesters do, sets the catalog puzzle of that uid as its model and
//       each data member (numbers, texts and flags), sets answer callbacks, shows it, and answers
//       with the UI state once it is open; "lastReward": n first stores the reward a win keeps for
//       the picture popup to pay ("LastReward")
//   {"cmd":"popup_data","type":"TakedPicturePopup","data":{"animate_take":40}}   on the open popup
//   {"cmd":"popup_answers"}   the answers recorded so far, oldest first: "accept:<type>", "reject:...",
//       "cancel:...", "close:...", "custom:<type>:<action>"
#include "content/catalog/PuzzlesManager.h"
#include "ui/popups/PopupTypes.h"

#include <any>
#include <string>
#include <utility>
#include <vector>

namespace Kestrim::Pazzim::UI {

class BasePopup;

using PopupData = std::vector<std::pair<std::string, std::any>>;

void RegisterPopupDataCommands();
std::vector<std::string>& RecordedPopupAnswers();
// Requests the type as its requesters do; once it is there, sets the answer callbacks, the model
// (when given) and the data in order, and shows it. The tour's stops open popups this way too.
void OpenConfiguredPopup(PopupTypes type, Core::Managers::PuzzlesManager::PuzzlePtr puzzle, PopupData data);
// The open popup of that type; null when none is open.
BasePopup* OpenPopupOfType(PopupTypes type);

} // namespace Kestrim::Pazzim::UI
