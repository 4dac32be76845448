/*
 * Runs a gate reset as a question and an answer: DoCheat collects matching gates and leaves a
 * callback, SelectGoH turns the reply into a gate, and ResetGoH changes it and asks for a save.
 * The chosen gate passes between the last two in goh, and each ending reports through
 * RaiseFinished.
 */
#include "cheats/GoHCheat.h"

#include <charconv>
#include <utility>

#include "data/pipeline/GameDataManager.h"
#include "gameplay/gates/GoH.h"
#include "gameplay/gates/GoHSlot.h"
#include "gameplay/gates/MetaGoH.h"
#include "gameplay/zones/MapZone.h"

namespace Cheats {

GoHCheat::GoHCheat(std::string gohName, InGameData::GameDataManager& dataManager, GoHCheatType cheatType)
    : gohName(std::move(gohName)), dataManager(&dataManager), cheatType(cheatType) {}

void GoHCheat::DoCheat() {
    std::string list;
    for (Gameplay::Detail::GoH* gate : dataManager->GatesOfHell())
        if (gate->MetaData().Name() == gohName)
            list += "\n- " + gate->MetaData().Name() + " => " + std::to_string(gate->Id());
    if (list.empty()) return RaiseFinished(NoGatePrefix + gohName);
    outputText = ChooseGateText + list;
    // The callback holds this, so the command has to stay alive until the answer arrives.
    pendingRequest = [this](const std::string& answer) { SelectGoH(answer); };
}

void GoHCheat::SelectGoH(const std::string& answer) {
    // Any gate's id is taken, listed or not: the list only helps to find one.
    int id = 0;
    const char* first = answer.data();
    const char* last = first + answer.size();
    while (first < last && *first == ' ') ++first;
    while (last > first && last[-1] == ' ') --last;
    // The number must fill the trimmed text: " 12 " gives 12, while "12a" stops before last and
    // "99999999999" overflows int, so both end as an invalid id.
    const auto [end, error] = std::from_chars(first, last, id);
    goh = error == std::errc() && end == last && first != last ? dataManager->GetGoH(id) : nullptr;
    if (goh == nullptr) return RaiseFinished(InvalidIdText);
    ResetGoH();
}

void GoHCheat::ResetGoH() {
    for (Gameplay::Detail::MapZone* zone : goh->MapZones())
        if (zone != nullptr) zone->SetKills(0);
    for (Gameplay::Detail::GoHSlot* slot : goh->SlotList()) slot->UnsummonDemon();
    goh->SetCorruption(0);
    dataManager->RequestSave();
    RaiseFinished("Gate of hell: " + goh->MetaData().Name() +
                  " \n kills reset, demons unsummoned \n Corruption reset, demons unsummoned");
}

}  // namespace Cheats
