/*
 * Loads the achievement and quest lists from JSON, preferring the remote copy in the file cache to
 * the built-in one. Load picks the source, Parse walks the records, and ReadAchievement or
 * ReadQuest turns one record into a model or a reason for refusing it. The reasons gather in a
 * problems list that decides the outcome: one bad record discards the whole remote copy, while the
 * built-in copy loses just that record.
 */
#include "player/achievements/AchievementDefinitions.h"

#include "common/Constants.h"
#include "common/filecache/KestrimFileCacheModule.h"
#include "common/thirdparty/CrashReporting.h"
#include "engine/resources/Resources.h"
#include "player/models/RecordFields.h"

namespace Kestrim::Pazzim::Core::Managers {
namespace {
using Core::Models::RecordFields;
using nlohmann::ordered_json;
using Tamrook::ThirdParty::CrashReporting::ReportFailure;

// The record list of a document, or nullptr (with the reason) when the document has none.
const ordered_json* RecordList(const std::string& text, const char* member, ordered_json& doc,
                               std::vector<std::string>& problems) {
    try {
        doc = ordered_json::parse(text);
    } catch (const ordered_json::exception& e) {
        problems.push_back(std::string("it is not JSON (") + e.what() + ")");
        return nullptr;
    }
    if (!doc.is_object() || !doc.contains(member) || !doc[member].is_array()) {
        problems.push_back(std::string("it has no \"") + member + "\" list");
        return nullptr;
    }
    // Points into doc, so the caller has to keep doc alive and unchanged while it uses the list.
    return &doc[member];
}

// The index counts from 0: the third record, with the key "win", is named "record 2 (win)".
std::string Where(size_t index, const std::string& key) {
    return "record " + std::to_string(index) + (key.empty() ? "" : " (" + key + ")");
}

std::shared_ptr<Pazzim::Models::AchievementItemModel> ReadAchievement(const ordered_json& record,
                                                                      std::string& problem) {
    RecordFields f(record);
    auto a = std::make_shared<Pazzim::Models::AchievementItemModel>();
    a->SetId(f.Int("id", std::nullopt));
    const int type = f.Int("achievementType", std::nullopt);
    // The cast comes before the range check; an unknown number is caught below, and the model is
    // then dropped.
    a->achievementType = static_cast<Pazzim::Models::AchievementType>(type);
    a->key = f.Text("key");
    a->key_title = f.Text("key_title");
    a->categoryId = f.Int("categoryId");
    a->difficulty = f.Int("difficulty");
    if (type < 1 || type > 5) f.Problem("\"achievementType\" " + std::to_string(type) + " is unknown");
    const ordered_json* grades = f.Member("grades");
    if (!grades || !grades->is_array() || grades->empty()) f.Problem("\"grades\" is not a list of grades");
    // Without a usable list the loop runs over an empty array, leaving the problem noted above to
    // refuse the record. The conditional yields a copy, which the range-for keeps alive until the
    // loop ends.
    for (const ordered_json& g : grades && grades->is_array() ? *grades : ordered_json::array()) {
        RecordFields gf(g);
        Pazzim::Models::AchievementGrade grade{gf.Int("required", std::nullopt),
                                               gf.Int("reward", std::nullopt)};
        if (!gf.problem().empty()) f.Problem("a grade: " + gf.problem());
        // A reward of 0 passes, a required of 0 does not. One bad grade refuses the whole
        // achievement.
        if (grade.required <= 0 || grade.reward < 0)
            f.Problem("a grade needs a \"required\" above 0 and a \"reward\" of 0 or more");
        a->grades.push_back(grade);
    }
    problem = f.problem();
    // Null goes together with a non-empty problem, which Parse puts into its message.
    return problem.empty() ? a : nullptr;
}

// Works like ReadAchievement, except that a quest has a single required and reward pair in place
// of grades, and its types run from 1 to 4.
std::shared_ptr<Pazzim::Models::QuestItemModel> ReadQuest(const ordered_json& record, std::string& problem) {
    RecordFields f(record);
    auto q = std::make_shared<Pazzim::Models::QuestItemModel>();
    q->SetId(f.Int("id", std::nullopt));
    const int type = f.Int("questType", std::nullopt);
    q->questType = static_cast<Pazzim::Models::QuestType>(type);
    q->key = f.Text("key");
    q->categoryId = f.Int("categoryId");
    q->difficulty = f.Int("difficulty");
    q->reward = f.Int("reward", std::nullopt);
    q->required = f.Int("required", std::nullopt);
    if (type < 1 || type > 4) f.Problem("\"questType\" " + std::to_string(type) + " is unknown");
    if (q->required <= 0 || q->reward < 0)
        f.Problem("a quest needs a \"required\" above 0 and a \"reward\" of 0 or more");
    problem = f.problem();
    return problem.empty() ? q : nullptr;
}

// Returns nullopt when the document has no list to read; a list whose records all fail gives an
// empty vector and one problem per record. With three records and the second one bad, two items
// come back with a problem for record 1.
template <class Model, class Reader>
std::optional<std::vector<std::shared_ptr<Model>>> Parse(const std::string& text, const char* member,
                                                         Reader read, std::vector<std::string>& problems) {
    // Declared here because list points into it for the rest of the function.
    ordered_json doc;
    const ordered_json* list = RecordList(text, member, doc, problems);
    if (!list) return std::nullopt;
    std::vector<std::shared_ptr<Model>> items;
    for (size_t i = 0; i < list->size(); ++i) {
        std::string problem;
        if (auto item = read((*list)[i], problem))
            items.push_back(std::move(item));
        else
            problems.push_back(Where(i, (*list)[i].is_object() ? (*list)[i].value("key", "") : "") + ": " +
                               problem);
    }
    return items;
}

// The source order of both documents.
struct Source {
    const char* what;         // "achievements", for the log lines
    const char* cacheKey;     // the remote copy in the file cache
    const char* resourcePath; // the built-in copy
};

template <class List, class ParseFn> List Load(const Source& source, ParseFn parse) {
    const std::string label = std::string("Achievements: the ") + source.what + " definitions ";
    std::optional<std::string> cached;
    try {
        Tamrook::Cache::KestrimFileCacheModule::LoadFromLocalCache(source.cacheKey, cached);
    } catch (const std::exception& e) {
        // A cache that throws is reported and does not end the load, which can still use the
        // built-in copy. A cache with no text leads there too, without a report.
        ReportFailure(label + "from the remote configuration cannot be read (" + e.what() +
                      "); the built-in ones are used");
    }
    if (cached && !cached->empty()) {
        std::vector<std::string> problems;
        auto items = parse(*cached, problems);
        // All or nothing: a remote copy with any problem is refused. A well-formed empty list has
        // none, so it is accepted and yields no definitions.
        if (items && problems.empty()) return std::move(*items);
        // front() needs an entry, and there is one here: either a record was refused, or
        // RecordList gave its reason before Parse returned nullopt.
        ReportFailure(label + "from the remote configuration are unusable (" + problems.front() +
                      "); the built-in ones are used");
    }
    const auto builtIn = Engine::Resources::LoadText(source.resourcePath);
    if (!builtIn || builtIn->empty()) {
        ReportFailure(std::string("local ") + source.what + " file is empty");
        return {};
    }
    std::vector<std::string> problems;
    auto items = parse(*builtIn, problems);
    // Nothing is left to fall back on, so the good records are kept and each problem is reported.
    // The ending about a left-out record is added only if a list was found.
    for (const std::string& problem : problems)
        ReportFailure(label + source.resourcePath + ": " + problem +
                      (items ? "; the record is left out" : ""));
    return items ? std::move(*items) : List{};
}

} // namespace

std::optional<AchievementList> ParseAchievements(const std::string& text,
                                                 std::vector<std::string>& problems) {
    return Parse<Pazzim::Models::AchievementItemModel>(text, "achievements", ReadAchievement, problems);
}

std::optional<QuestList> ParseQuests(const std::string& text, std::vector<std::string>& problems) {
    return Parse<Pazzim::Models::QuestItemModel>(text, "quests", ReadQuest, problems);
}

AchievementList LoadAchievementDefinitions() {
    return Load<AchievementList>({"achievements", Constants::Achievements, "Data/achievements"},
                                 ParseAchievements);
}

QuestList LoadQuestDefinitions() {
    return Load<QuestList>({"quests", Constants::Quests, "Data/quests"}, ParseQuests);
}

} // namespace Kestrim::Pazzim::Core::Managers
