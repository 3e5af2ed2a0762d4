// Writes the "kakdef" templates from their text sources at build time:
//   ledgrix_kakdef <source folder> <output folder>
// Each template is made by the store it belongs to, exactly as a ledger's own
// file is made (the category file with its built-in items, the owner name),
// in a work folder, and then moved to its template name.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "categories/basHimoku.h"
#include "data/basBtrv.h"
#include "data/basFile.h"
#include "environment/eco.h"
#include "platform/base/Bytes.h"
#include "platform/base/Conv.h"
#include "platform/base/Utf8.h"
#include "shell/basString.h"

namespace {

namespace fs = std::filesystem;

// Reads the lines that carry data, without blank lines and those starting with #. Leading spaces
// are kept because writeCategories takes the level from them. A file that cannot be opened gives
// an empty list, not an error.
std::vector<std::string> linesOf(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        // Sources with CR LF line ends would otherwise fail the comparison with the section
        // headings.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        lines.push_back(line);
    }
    return lines;
}

// Splits at tabs. An empty field in the middle is kept, but nothing follows a closing tab: "a",
// tab, tab, "b" gives three fields, while "a", tab gives one.
std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream s(line);
    for (std::string f; std::getline(s, f, '\t');) out.push_back(f);
    return out;
}

// The result is false in every case, so a caller can report and give up in one return statement.
bool fail(const std::string& what) {
    std::fprintf(stderr, "ledgrix_kakdef: %s\n", what.c_str());
    return false;
}

// A reading is what the category lists are searched by as the user types it:
// hiragana (and the long-vowel mark), whole in its field.
bool isReading(const std::string& text) {
    // The limit is in ANSI bytes, as the message in writeCategories says, not in characters or
    // UTF-8 bytes.
    if (text.empty() || rt::AnsiLenB(text) > categories::kHimokuYomiLen) return false;
    for (size_t pos = 0; pos < text.size();) {
        const char32_t c = rt::utf8Next(text, pos);
        if (!(c >= U'ぁ' && c <= U'ゖ') && c != U'ー') return false;
    }
    return true;
}

// Moves the store's file out of the work folder under its template name.
bool moveOut(const fs::path& work, const char* stored, const fs::path& target) {
    std::error_code ec;
    fs::remove(target, ec);
    // A successful rename clears ec, so the result of the remove before it does not count.
    fs::rename(work / stored, target, ec);
    return !ec || fail("cannot move " + std::string(stored) + " to " + target.string());
}

bool writeCategories(const fs::path& source, const fs::path& work, const fs::path& target) {
    // linesOf would treat a missing source as an empty one, and a template without the source's
    // categories would pass as good.
    if (!fs::exists(source)) return fail("missing " + source.string());
    categories::OpenHimoku(work.string() + "/");
    int16_t kind = -1;
    int16_t code[3] = {0, 0, 0};
    for (const std::string& line : linesOf(source)) {
        if (line == "[収入]" || line == "[支出]") {
            kind = line == "[収入]" ? categories::kKindIncome : categories::kKindExpense;
            // Numbering starts again under each heading.
            code[0] = code[1] = code[2] = 0;
            continue;
        }
        // kind stays -1 until the first heading has been read.
        if (kind < 0) return fail(source.string() + ": a category before its kind");
        const std::size_t indent = line.find_first_not_of(' ');
        // Two spaces make one level: 0 is a category, 2 its first subdivision, 4 the second. An
        // odd space is rounded down, so 3 counts as level 1.
        const auto level = static_cast<int16_t>(indent / 2);
        // A code of 0 one level up means that no parent has been read yet. Testing level > 0 first
        // keeps the index from becoming -1.
        if (level > 2 || (level > 0 && code[level - 1] == 0))
            return fail(source.string() + ": misplaced line \"" + line + "\"");
        // Codes come from the order of the lines. Lines at levels 0, 1, 1, 2, 0 get 1/0/0, 1/1/0,
        // 1/2/0, 1/2/1 and 2/0/0; clearing the deeper codes makes each new parent count its
        // children from 1. Inserting a line therefore renumbers its later siblings.
        ++code[level];
        for (int deeper = level + 1; deeper < 3; ++deeper) code[deeper] = 0;
        // name, reading, and the unit where the category has one
        const std::vector<std::string> fields = fieldsOf(line.substr(indent));
        if (fields.size() < 2 || !isReading(fields[1]))
            return fail(source.string() + ": no reading in hiragana of at most " +
                        std::to_string(categories::kHimokuYomiLen) + " bytes: \"" + line + "\"");
        categories::HimokuRec rec =
            categories::HimokuKeyRec(kind, level, code[0], level >= 1 ? code[1] : int16_t{0},
                                     level >= 2 ? code[2] : int16_t{0});
        shell::StrToBytes(fields[0], rt::Field(rec.name), categories::kHimokuNameLen);
        shell::StrToBytes(fields.size() > 2 ? fields[2] : "", rt::Field(rec.unit),
                          categories::kHimokuUnitLen);
        shell::StrToBytes(fields[1], rt::Field(rec.yomi), categories::kHimokuYomiLen);
        // The display order equals the code, so categories start out in source order.
        rec.order = code[level];
        rec.protect = categories::kProtectNone;
        categories::SetHimokuKey(4, rec);
        if (categories::WriteHimoku(rec).failed())
            return fail(source.string() + ": cannot store " + line);
    }
    // Closed before the move, which also leaves no Himoku.dat in the work folder for the next of
    // the nine templates to run into.
    categories::CloseHimoku();
    return moveOut(work, "Himoku.dat", target);
}

bool writeUnits(const fs::path& source, const fs::path& work, const fs::path& target) {
    data::OpenTani();
    int16_t code = 0;
    for (const std::string& line : linesOf(source)) {
        // Units are numbered from 1 in source order.
        data::gTaniBlk.Rec.code = ++code;
        shell::StrToBytes(line, rt::Field(data::gTaniBlk.Rec.text), 10);
        if (data::WriteTani().failed()) return fail("cannot store the unit " + line);
    }
    data::CloseTani();
    return moveOut(work, "Tani.dat", target);
}

bool writePackaging(const fs::path& source, const fs::path& work, const fs::path& first,
                    const fs::path& second) {
    environment::OpenPack();
    int16_t code = 0;
    for (const std::string& line : linesOf(source)) {
        const std::vector<std::string> f = fieldsOf(line);
        // Name, unit, CO2 and NOx are all required, since the four are read by index below.
        if (f.size() < 4) return fail(source.string() + ": short line \"" + line + "\"");
        // WritePack takes no argument; the record goes to it through these globals. Setting them
        // for each line keeps values of an earlier record out.
        environment::gPackCode = ++code;
        environment::gPackName = f[0];
        environment::gPackType = environment::kPackKind;
        environment::gPackTani = f[1];
        environment::gPackRecycle = "";
        environment::gPackCO2 = static_cast<float>(rt::Val(f[2]));
        environment::gPackNOx = static_cast<float>(rt::Val(f[3]));
        environment::gPackCode1 = environment::gPackCode2 = environment::gPackCode3 = 0;
        environment::gPackWeight = 0;
        if (environment::WritePack().failed())
            return fail("cannot store the packaging kind " + line);
    }
    environment::ClosePack();
    std::error_code ec;
    // copy_file reports an error when its target exists, so an old copy has to go first.
    fs::remove(second, ec);
    // The second template is copied before moveOut takes Pack.dat out of the work folder.
    fs::copy_file(work / "Pack.dat", second, ec);
    if (ec) return fail("cannot copy " + second.string());
    return moveOut(work, "Pack.dat", first);
}

}  // namespace

int main(int argc, char** argv) {
    // fail gives false, so the exit code is 2 for wrong arguments and, further down, 1 for a
    // failed run.
    if (argc != 3) return fail("usage: ledgrix_kakdef <source folder> <output folder>") ? 0 : 2;
    const fs::path source = argv[1];
    const fs::path out = argv[2];
    const fs::path work = out / "work";
    std::error_code ec;
    // Removes what an interrupted run left, so that the stores start without old files.
    fs::remove_all(work, ec);
    fs::create_directories(work, ec);
    if (ec) return fail("cannot create " + work.string()) ? 0 : 1;
    // OpenTani and OpenPack are given no folder, so this must be set before they are called.
    data::gKakeiboPath = work.string() + "/";
    data::gNendo = 2002;

    bool ok = true;
    // The first failure ends the loop, and the && chain below skips the remaining templates; those
    // already moved out stay.
    for (int n = 1; n <= 9 && ok; ++n) {
        const std::string name = "Himoku" + std::to_string(n);
        ok = writeCategories(source / (name + ".txt"), work, out / (name + ".dat"));
    }
    ok = ok && writeUnits(source / "tani.txt", work, out / "tani.dat");
    ok = ok && writePackaging(source / "pack.txt", work, out / "pack1.dat", out / "pack2.dat");
    // Runs after a failure too, so no half-made store is left behind.
    fs::remove_all(work, ec);
    return ok ? 0 : 1;
}
