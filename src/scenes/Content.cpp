/*
 * Turns TOML text into checked weapon, mission and reward structs, or throws ContentError at the
 * first problem it meets. Each loader that takes a path reads the file with ReadContentFile and
 * hands the text to its twin, which parses it through ParseContent before any field is looked at.
 * The twin then wraps the root table in a Reader and pulls fields out by name, going down with
 * Table and Element, which lengthen the path shown in messages. Readers only borrow the file name
 * and the tables, so the text's name and the parsed document must outlive them.
 */
#include "scenes/Content.h"

#include <toml++/toml.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

#include "scenes/ContentFile.h"

namespace {

// Reads typed fields out of one table, naming the file and the field's path
// in every complaint.
class Reader {
public:
    Reader(const std::string& file, const toml::table& table, std::string path)
        : file_(file), table_(table), path_(std::move(path)) {}

    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
        std::string where = file_ + ": " + Join(field);
        if (const toml::node* n = table_.get(field))
            where += " (line " + std::to_string(n->source().begin.line) + ")";
        throw ContentError(where + ": " + problem);
    }

    const toml::node& Node(const std::string& field) const {
        const toml::node* n = table_.get(field);
        if (!n) Fail(field, "missing");
        return *n;
    }

    // Takes whole numbers as well as decimals, so 5 and 5.0 read the same; both bounds are
    // inclusive. The kind of the node is tested beside the optional, so a text or a boolean is
    // refused before `v` is read.
    double Number(const std::string& field, double min, double max) const {
        const toml::node& n = Node(field);
        std::optional<double> v = n.is_integer()
                                      ? std::optional<double>(static_cast<double>(*n.value<int64_t>()))
                                      : n.value<double>();
        if (!n.is_number() || !v) Fail(field, "must be a number");
        if (*v < min || *v > max) Fail(field, "must be between " + Format(min) + " and " + Format(max));
        return *v;
    }
    // `absent` is handed back without a range check. A field that is present gets the full check,
    // so a wrong type is an error and not a reason to use the default.
    double Number(const std::string& field, double min, double max, double absent) const {
        return table_.get(field) ? Number(field, min, max) : absent;
    }
    // The TOML type decides, so 3.0 is refused although its value is whole. The range is checked
    // in 64 bits before the cast, so a huge value fails instead of wrapping into an int that looks
    // valid.
    int Integer(const std::string& field, int min, int max) const {
        const toml::node& n = Node(field);
        if (!n.is_integer()) Fail(field, "must be a whole number");
        int64_t v = *n.value<int64_t>();
        if (v < min || v > max)
            Fail(field, "must be between " + std::to_string(min) + " and " + std::to_string(max));
        return static_cast<int>(v);
    }
    // Only a missing field gives `absent`; a present 0 or "true" fails instead of being converted.
    bool Boolean(const std::string& field, bool absent) const {
        const toml::node* n = table_.get(field);
        if (!n) return absent;
        if (!n->is_boolean()) Fail(field, "must be true or false");
        return *n->value<bool>();
    }
    std::string Text(const std::string& field) const {
        const toml::node& n = Node(field);
        if (!n.is_string()) Fail(field, "must be a text");
        std::string v = *n.value<std::string>();
        if (v.empty()) Fail(field, "must not be empty");
        return v;
    }
    // Whole and decimal elements may be mixed, as in [0, 1.5, 3]. No range is applied, so any
    // finite position passes.
    engine::Vec3 Vector(const std::string& field) const {
        const toml::array* a = Node(field).as_array();
        if (!a || a->size() != 3) Fail(field, "must be [x, y, z]");
        engine::Vec3 v;
        // Lets the loop fill x, y and z by index, in the order the file lists them.
        float* parts[] = {&v.x, &v.y, &v.z};
        for (size_t i = 0; i < 3; ++i) {
            const toml::node& p = *a->get(i);
            if (!p.is_number()) Fail(field, "must be [x, y, z] of numbers");
            *parts[i] = static_cast<float>(p.is_integer() ? static_cast<double>(*p.value<int64_t>())
                                                          : *p.value<double>());
        }
        return v;
    }
    // An empty list passes here; a caller that needs entries has to check for itself, as
    // ReadCategory does. The reference points into the parsed document.
    const toml::array& Array(const std::string& field) const {
        const toml::array* a = Node(field).as_array();
        if (!a) Fail(field, "must be a list");
        return *a;
    }
    Reader Table(const std::string& field) const {
        const toml::table* t = Node(field).as_table();
        if (!t) Fail(field, "must be a table");
        return Reader(file_, *t, Join(field));
    }
    // `i` must be below the array's size. Indices count from 0: the second defender of the fourth
    // mission gets the path "missions[3].cell.defenders[1]".
    Reader Element(const toml::array& array, size_t i, const std::string& field) const {
        const toml::table* t = array.get(i)->as_table();
        std::string path = Join(field) + "[" + std::to_string(i) + "]";
        if (!t) throw ContentError(file_ + ": " + path + ": must be a table");
        return Reader(file_, *t, path);
    }
    const toml::table& table() const { return table_; }
    std::string Join(const std::string& field) const { return path_.empty() ? field : path_ + "." + field; }

private:
    // std::to_string writes six decimals, so trailing zeros go first and then a bare point:
    // "0.500000" becomes "0.5" and "100.000000" becomes "100". The point stops the erase, which
    // keeps the zeros of the whole part.
    static std::string Format(double v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }

    // Being references, these make a Reader cheap to return by value, but it cannot be reassigned
    // to another table.
    const std::string& file_;
    const toml::table& table_;
    std::string path_;
};

// A melee weapon returns before the firearm fields, which then keep WeaponSpec's defaults even if
// the file gives them. A firearm in turn leaves swingDelay at 0.
WeaponSpec ReadWeapon(const Reader& r, bool melee) {
    WeaponSpec w;
    w.name = r.Text("name");
    w.price = r.Integer("price", 0, 10'000'000);
    w.damage = static_cast<float>(r.Number("damage", 0, 10'000));
    w.range = static_cast<float>(r.Number("range", 0.1, 1'000));
    w.fireInterval = static_cast<float>(r.Number("fire_interval", 0.01, 10));
    if (melee) {
        w.swingDelay = static_cast<float>(r.Number("swing_delay", 0.01, 5));
        return w;
    }
    w.magazine = r.Integer("magazine", 1, 1'000);
    w.reserve = r.Integer("reserve", 0, 10'000);
    w.maxReserve = r.Integer("max_reserve", 0, 10'000);
    // Compares two fields that have each passed their own range: a reserve of 90 with a
    // max_reserve of 60 fails, while 90 with 90 passes.
    if (w.maxReserve < w.reserve) r.Fail("max_reserve", "must be at least the reserve");
    w.semiAuto = r.Boolean("semi_auto", false);
    w.reload = static_cast<float>(r.Number("reload", 0, 30));
    w.spread = static_cast<float>(r.Number("spread", 0, 0.5));
    return w;
}

// File order is kept, because a weapon's place in the list is its number.
std::vector<WeaponSpec> ReadCategory(const Reader& root, const std::string& field, bool melee) {
    const toml::array& list = root.Array(field);
    if (list.empty()) root.Fail(field, "needs at least one weapon");
    std::vector<WeaponSpec> weapons;
    for (size_t i = 0; i < list.size(); ++i)
        weapons.push_back(ReadWeapon(root.Element(list, i, field), melee));
    // front() is valid because an empty list has already failed above. The complaint names the
    // whole category, not the entry.
    if (weapons.front().price != 0) root.Fail(field, "the first weapon must be free (price 0)");
    return weapons;
}

// `kinds` must be complete before this runs, since each placement is checked against it. The list
// itself must be present but may be empty.
std::vector<EnemyPlacement> ReadPlacements(const Reader& parent, const std::string& field,
                                           const std::map<std::string, EnemyKind>& kinds) {
    const toml::array& list = parent.Array(field);
    std::vector<EnemyPlacement> placements;
    for (size_t e = 0; e < list.size(); ++e) {
        Reader r = parent.Element(list, e, field);
        EnemyPlacement p;
        p.kind = r.Text("kind");
        // The match is exact, case included, so every placement that gets through can be looked up
        // in `kinds` later.
        if (!kinds.contains(p.kind)) r.Fail("kind", "no enemy kind named \"" + p.kind + "\"");
        p.position = r.Vector("at");
        p.yaw = static_cast<float>(r.Number("yaw", -360, 360));
        placements.push_back(p);
    }
    return placements;
}

// A NaN passes every range check and an infinity breaks the arithmetic that
// follows, so neither is let in anywhere, whatever field it stands in.
void RefuseNonFinite(const std::string& file, const toml::node& node, const std::string& path) {
    // Walks the tree depth first and throws at the first bad number. Keys are joined with dots and
    // elements add an index, giving paths such as "missions[0].start.position[2]"; the empty path
    // at the root avoids a leading dot. Integers, texts and booleans match no branch and pass.
    if (const toml::table* table = node.as_table()) {
        for (const auto& [key, child] : *table)
            RefuseNonFinite(file, child,
                            path.empty() ? std::string(key.str()) : path + "." + std::string(key.str()));
    } else if (const toml::array* array = node.as_array()) {
        for (size_t i = 0; i < array->size(); ++i)
            RefuseNonFinite(file, *array->get(i), path + "[" + std::to_string(i) + "]");
    } else if (const auto* number = node.as_floating_point(); number && !std::isfinite(number->get())) {
        throw ContentError(file + ": " + path + " (line " + std::to_string(node.source().begin.line) +
                           "): must be a finite number, not " +
                           (std::isnan(number->get()) ? "nan"
                            : number->get() > 0       ? "inf"
                                                      : "-inf"));
    }
}

}  // namespace

ContentText ReadContentFile(const std::filesystem::path& file) {
    // Passing an error code picks the is_directory overload that does not throw, so a file system
    // error cannot escape in place of ContentError. The directory test is needed because some
    // platforms open a directory as a stream without complaint.
    std::error_code ignored;
    std::ifstream in(file, std::ios::binary);
    if (!in || std::filesystem::is_directory(file, ignored))
        throw ContentError(file.string() + ": cannot be read");
    std::ostringstream text;
    // An empty file sets the fail bit on `text`, not on `in`, so it comes back as empty text and
    // is left for the loader to refuse.
    text << in.rdbuf();
    if (in.bad()) throw ContentError(file.string() + ": cannot be read");
    return {file.string(), text.str()};
}

// `field` must already be the full path, as nothing is joined in front of it. The caller looks the
// node up itself and passes null when the field is absent, which drops the line number.
void ContentProblems::Fail(const std::string& field, const toml::node* node,
                           const std::string& problem) const {
    std::string where = file_ + ": " + field;
    if (node) where += " (line " + std::to_string(node->source().begin.line) + ")";
    throw ContentError(where + ": " + problem);
}

toml::table ParseContent(const ContentText& content) {
    toml::table doc;
    // The library's own exception is turned into ContentError here, so callers have a single type
    // to catch for bad content.
    try {
        doc = toml::parse(content.text, content.name);
    } catch (const toml::parse_error& e) {
        throw ContentError(content.name + ": line " + std::to_string(e.source().begin.line) + ": " +
                           std::string(e.description()));
    }
    // Covers the whole tree, including keys no loader asks for, so the range checks that follow
    // can count on finite numbers.
    RefuseNonFinite(content.name, doc, "");
    return doc;
}

WeaponContent LoadWeapons(const std::filesystem::path& file) {
    return LoadWeapons(ReadContentFile(file));
}

// `doc` is declared before the Readers that point into it and so outlives them. The result holds
// its own strings and numbers and does not depend on the document once returned.
WeaponContent LoadWeapons(const ContentText& source) {
    toml::table doc = ParseContent(source);
    Reader root(source.name, doc, "");
    WeaponContent content;
    content.primary = ReadCategory(root, "primary", false);
    content.secondary = ReadCategory(root, "secondary", false);
    content.melee = ReadCategory(root, "melee", true);
    Reader g = root.Table("grenade");
    content.grenade.name = g.Text("name");
    content.grenade.count = g.Integer("count", 0, 99);
    content.grenade.fuse = static_cast<float>(g.Number("fuse", 0.1, 30));
    content.grenade.blastRadius = static_cast<float>(g.Number("blast_radius", 0.1, 100));
    content.grenade.damage = static_cast<float>(g.Number("damage", 0, 10'000));
    content.grenade.throwSpeed = static_cast<float>(g.Number("throw_speed", 0.1, 100));
    return content;
}

MissionContent LoadMissions(const std::filesystem::path& file, const std::vector<int>& targets) {
    return LoadMissions(ReadContentFile(file), targets);
}

// Kinds are read first because placements refer to them by name. `targets` fixes both the number
// of missions and the fewest enemies in each: with {5, 8} the file must hold exactly two missions,
// the second with at least 8 enemies.
MissionContent LoadMissions(const ContentText& source, const std::vector<int>& targets) {
    toml::table doc = ParseContent(source);
    Reader root(source.name, doc, "");
    MissionContent content;

    Reader kinds = root.Table("kinds");
    for (auto& [key, node] : kinds.table()) {
        // Looked up again by key so that Table checks the type and gives the path, such as
        // "kinds." followed by the key.
        Reader k = kinds.Table(std::string(key.str()));
        EnemyKind kind;
        kind.name = std::string(key.str());
        kind.hitPoints = static_cast<float>(k.Number("hit_points", 1, 100'000));
        kind.moveSpeed = static_cast<float>(k.Number("move_speed", 0, 50));
        kind.attackDamage = static_cast<float>(k.Number("attack_damage", 0, 1'000));
        kind.attackInterval = static_cast<float>(k.Number("attack_interval", 0.1, 60));
        kind.attackRange = static_cast<float>(k.Number("attack_range", 0, 200));
        kind.noticeRadius = static_cast<float>(k.Number("notice_radius", 0, 500));
        // The struct's own default serves as the absent value, so 0.75 is written only in
        // EnemyKind.
        kind.accuracy = static_cast<float>(k.Number("accuracy", 0, 1, kind.accuracy));
        // Integer has no form with a default, so presence is tested here; without the key the
        // struct's 3 stands.
        if (k.table().get("burst")) kind.burst = k.Integer("burst", 0, 100);
        std::string death = k.Text("death");
        // With just these two spellings let through, the single comparison below settles the flag.
        if (death != "animated" && death != "ragdoll") k.Fail("death", "must be \"animated\" or \"ragdoll\"");
        kind.ragdollDeath = death == "ragdoll";
        kind.stationary = k.Boolean("stationary", false);
        kind.turnSpeed = static_cast<float>(k.Number("turn_speed", 0, 100, 0));
        // emplace would leave an existing entry alone, but keys within a TOML table are unique, so
        // each kind gets in.
        content.kinds.emplace(kind.name, kind);
    }

    const toml::array& missions = root.Array("missions");
    // Must come before the loop, which uses the mission's index to read `targets`.
    if (missions.size() != targets.size()) {
        root.Fail("missions", "must list " + std::to_string(targets.size()) + " missions, lists " +
                                  std::to_string(missions.size()));
    }
    for (size_t i = 0; i < missions.size(); ++i) {
        Reader m = root.Element(missions, i, "missions");
        MissionSpec spec;
        spec.number = m.Integer("number", 1, static_cast<int>(targets.size()));
        // Entry i must carry the number i + 1, so a swapped, skipped or repeated mission fails
        // here and mission n stays at entry n - 1.
        if (spec.number != static_cast<int>(i) + 1) m.Fail("number", "must be " + std::to_string(i + 1));
        spec.arena = static_cast<float>(m.Number("arena", 5, 500));
        spec.alarm = static_cast<float>(m.Number("alarm", 0, 3'600));
        spec.toughness = static_cast<float>(m.Number("toughness", 0.1, 100));
        Reader start = m.Table("start");
        spec.start = start.Vector("position");
        spec.startYaw = static_cast<float>(start.Number("yaw", -360, 360));
        // The flag tells a mission without a station from one whose station stands at the origin.
        if (m.table().get("station")) {
            spec.hasStation = true;
            spec.station = m.Vector("station");
        }
        const toml::array& cover = m.Array("cover");
        for (size_t c = 0; c < cover.size(); ++c) {
            const toml::array* box = cover.get(c)->as_array();
            std::string field = "cover[" + std::to_string(c) + "]";
            // Every element must be written as a decimal: [0.0, 4.0, 2.0, 1.5, 2.0] passes, but a
            // plain 4 in it fails. This is stricter than Vector, and it is what lets `at` read
            // each value as a double without a check.
            if (!box || box->size() != 5 || !box->is_homogeneous<double>()) {
                // Fail already writes "cover", so the first five letters are cut off: "cover[3]"
                // leaves "[3]".
                m.Fail("cover", field.substr(5) + " must be [x, z, width, height, depth] of decimals");
            }
            auto at = [&](size_t k) { return static_cast<float>(*box->get(k)->value<double>()); };
            // Filled by position, so the order in the file must match the order of CoverBox's
            // members.
            spec.cover.push_back({at(0), at(1), at(2), at(3), at(4)});
        }
        spec.enemies = ReadPlacements(m, "enemies", content.kinds);
        if (m.table().get("cell")) {
            Reader c = m.Table("cell");
            CellSpec cell;
            cell.position = c.Vector("at");
            cell.chargeTime = static_cast<float>(c.Number("charge_time", 1, 3'600));
            cell.defenders = ReadPlacements(c, "defenders", content.kinds);
            spec.cell = std::move(cell);
        }
        int target = targets[i];
        // Only `enemies` counts towards the target, not a cell's defenders: with a target of 8, a
        // mission of 6 enemies and 4 defenders is refused.
        if (static_cast<int>(spec.enemies.size()) < target) {
            m.Fail("enemies", "mission " + std::to_string(spec.number) + " needs at least " +
                                  std::to_string(target) + " enemies for its kill target, has " +
                                  std::to_string(spec.enemies.size()));
        }
        content.missions.push_back(std::move(spec));
    }
    return content;
}

RewardContent LoadRewards(const std::filesystem::path& file, int missionCount) {
    return LoadRewards(ReadContentFile(file), missionCount);
}

// Both lists grow together in one pass, so they end with one entry per mission and share an index.
// A missing reward or bonus is an error, while 0 is accepted.
RewardContent LoadRewards(const ContentText& source, int missionCount) {
    toml::table doc = ParseContent(source);
    Reader root(source.name, doc, "");
    const toml::array& missions = root.Array("missions");
    if (static_cast<int>(missions.size()) != missionCount) {
        root.Fail("missions", "must list " + std::to_string(missionCount) + " missions, lists " +
                                  std::to_string(missions.size()));
    }
    RewardContent content;
    for (size_t i = 0; i < missions.size(); ++i) {
        Reader m = root.Element(missions, i, "missions");
        int number = m.Integer("number", 1, missionCount);
        if (number != static_cast<int>(i) + 1) m.Fail("number", "must be " + std::to_string(i + 1));
        content.reward.push_back(m.Integer("reward", 0, 1'000'000));
        content.bonus.push_back(m.Integer("bonus", 0, 1'000'000));
    }
    return content;
}
