#include "platform/sys/FileSwitch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/sys/Paths.h"

namespace sys {

namespace fs = std::filesystem;

namespace {

std::function<void()>& hook() {
    static std::function<void()> h;
    return h;
}

std::function<bool(const std::string&)>& syncHook() {
    static std::function<bool(const std::string&)> h;
    return h;
}

bool gSyncs = true;

constexpr const char* kRecord = "intent";
constexpr const char* kMagic = "ledgrix-switch 1";

bool exists(const std::string& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Data and names reach the disk before the record that relies on them.
bool syncPath(const std::string& path, bool folder) {
    if (!gSyncs) return true;
    return folder ? syncTogether({}, {path}, syncHook()) : syncTogether({path}, {}, syncHook());
}

std::string parentOf(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

bool syncAll(const std::vector<std::string>& files, const std::set<std::string>& folders) {
    return !gSyncs || syncTogether(files, folders, syncHook());
}

// Every file under path (path itself when it is one) and every folder that
// names one of them.
void collectStaged(const fs::path& path, std::vector<std::string>& files,
                   std::set<std::string>& folders) {
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(path, ec);
    if (ec || !fs::exists(st)) return;
    folders.insert(parentOf(path.string()));
    if (fs::is_directory(st)) {
        folders.insert(path.string());
        for (const auto& e : fs::directory_iterator(path, ec))
            collectStaged(e.path(), files, folders);
    } else if (fs::is_regular_file(st)) {
        files.push_back(path.string());
    }
}

// The renames and removals of a roll forward or back are synced together at
// its end, folder by folder, before the record that relies on them goes.
struct Touched {
    std::set<std::string> folders;
    bool sync() const { return syncAll({}, folders); }
};

bool renameNow(const std::string& from, const std::string& to, Touched& touched) {
    beforeChange();
    if (::rename(from.c_str(), to.c_str()) != 0) return false;
    touched.folders.insert(parentOf(to));
    touched.folders.insert(parentOf(from));
    return true;
}

bool removeNow(const std::string& path, Touched* touched = nullptr) {
    if (!exists(path)) return true;
    beforeChange();
    std::error_code ec;
    fs::remove_all(path, ec);
    if (touched != nullptr) touched->folders.insert(parentOf(path));
    return !ec;
}

std::vector<std::string> plainFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file(ec) && !e.is_symlink(ec))
            names.push_back(e.path().filename().string());
    return names;
}

struct Record {
    std::string phase;
    std::vector<std::string> temps;
    std::vector<std::pair<std::string, std::string>> puts;
    std::vector<std::string> drops;
    struct Kept {
        std::string folder, copy;
        std::vector<std::string> names;
    };
    std::vector<Kept> kept;
};

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : line) {
        if (c == '\t') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    out.push_back(cur);
    return out;
}

// False when there is no complete record: the switch never reached it.
bool readRecord(const std::string& work, Record& r) {
    std::ifstream in(fs::path(work) / kRecord, std::ios::binary);
    if (!in) return false;
    std::string line;
    if (!std::getline(in, line) || line != kMagic) return false;
    bool complete = false;
    while (std::getline(in, line)) {
        const std::vector<std::string> f = fields(line);
        if (f[0] == "end") {
            complete = true;
            break;
        }
        if (f[0] == "phase" && f.size() == 2) {
            r.phase = f[1];
        } else if (f[0] == "temp" && (f.size() == 2 || f.size() == 3)) {
            // A third field, the identity an earlier version noted for a
            // copy outside the root, is no longer taken on a record's word.
            r.temps.push_back(f[1]);
        } else if (f[0] == "put" && f.size() == 3) {
            r.puts.emplace_back(f[1], f[2]);
        } else if (f[0] == "drop" && f.size() == 2) {
            r.drops.push_back(f[1]);
        } else if (f[0] == "keep" && f.size() >= 3) {
            r.kept.push_back({f[1], f[2], {f.begin() + 3, f.end()}});
        } else {
            return false;
        }
    }
    return complete;
}

// Every step looks at what is on disk, so that a run killed half-way through
// a roll forward is finished by the next one. A file is replaced by one
// rename; a folder in the way of a staged one is removed first, which a kill
// may leave half done, as the next start removes the rest. Nothing is moved
// into the work folder, which may lie on another file system than a target.
bool rollForward(const Record& r) {
    bool ok = true;
    Touched touched;
    for (const auto& [staged, target] : r.puts) {
        if (!exists(staged)) continue;  // already in place
        std::error_code ec;
        if (fs::is_directory(fs::symlink_status(staged, ec)) ||
            fs::is_directory(fs::symlink_status(target, ec)))
            ok &= removeNow(target, &touched);
        ok &= renameNow(staged, target, touched);
    }
    for (const std::string& target : r.drops) ok &= removeNow(target, &touched);
    return touched.sync() && ok;
}

void rollBack(const Record& r) {
    Touched touched;
    for (const Record::Kept& k : r.kept) {
        const fs::path folder(k.folder);
        for (const std::string& name : plainFiles(k.folder)) {
            bool kept = false;
            for (const std::string& n : k.names) kept |= n == name;
            if (!kept) removeNow((folder / name).string(), &touched);
        }
        for (const std::string& name : k.names) {
            const std::string copy = (fs::path(k.copy) / name).string();
            if (exists(copy)) renameNow(copy, (folder / name).string(), touched);
        }
    }
    touched.sync();
}

// The record goes first: from then on nothing left in the folder is needed.
void finish(const std::string& work, const Record& r) {
    for (const std::string& t : r.temps) removeNow(t);
    const std::string record = (fs::path(work) / kRecord).string();
    if (exists(record)) {
        beforeChange();
        std::remove(record.c_str());
        syncPath(work, true);
    }
    removeNow(work);
}

// The parts of a path made absolute, without empty ones.
std::vector<fs::path> partsOf(const fs::path& path) {
    std::vector<fs::path> parts;
    for (const fs::path& part : fs::absolute(path).lexically_normal())
        if (!part.empty()) parts.push_back(part);
    return parts;
}

// Whether path lies strictly inside root, reached from root without passing
// through a link (the last part itself may be one when selfMayBeLink): a
// record names nothing a link could carry elsewhere.
bool inside(const fs::path& root, const std::string& path, bool selfMayBeLink = true) {
    const std::vector<fs::path> base = partsOf(root);
    const std::vector<fs::path> p = partsOf(path);
    if (p.size() <= base.size() || !std::equal(base.begin(), base.end(), p.begin())) return false;
    fs::path at = root;
    for (std::size_t i = base.size(); i < p.size(); ++i) {
        if (p[i] == "..") return false;
        at /= p[i];
        if (i + 1 == p.size() && selfMayBeLink) break;
        std::error_code ec;
        if (fs::is_symlink(fs::symlink_status(at, ec))) return false;
    }
    return true;
}

bool plainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// The folder a switch's record may act in: the one that holds its work
// folder, the data root.
fs::path rootOf(const std::string& work) {
    return fs::absolute(fs::path(work)).lexically_normal().parent_path();
}

// A record acts only inside the folder that holds its work folder (the data
// root). Whoever can write a record there could name any file outside it,
// however the record vouches for it, so a record that names one is not
// obeyed at all.
bool obeyable(const std::string& work, const Record& r) {
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(work, ec))) return false;
    const fs::path root = rootOf(work);
    for (const std::string& t : r.temps)
        if (!inside(root, t)) return false;
    // What is put was staged in the work folder, or is one of the job's
    // temps, which lie inside the root.
    for (const auto& [staged, target] : r.puts) {
        const bool temp = std::find(r.temps.begin(), r.temps.end(), staged) != r.temps.end();
        if ((!temp && !inside(work, staged)) || !inside(root, target)) return false;
    }
    for (const std::string& target : r.drops)
        if (!inside(root, target)) return false;
    for (const Record::Kept& k : r.kept) {
        if (!inside(root, k.folder, false) || !inside(work, k.copy, false)) return false;
        for (const std::string& n : k.names)
            if (!plainName(n)) return false;
    }
    return true;
}

// A record that names anything else is moved out of the way unread, so that
// no later start obeys it either; its new name is returned.
std::string setAside(const std::string& work) {
    const fs::path from(work);
    const fs::path root = from.parent_path();
    std::error_code ec;
    for (int n = 0; n < 1000; ++n) {
        const fs::path to =
            root / ("set-aside-" + from.filename().string() + (n ? "-" + std::to_string(n) : ""));
        if (fs::exists(fs::symlink_status(to, ec))) continue;
        beforeChange();
        fs::rename(from, to, ec);
        return ec ? work : to.string();
    }
    return work;
}

// "" when settled, else the name under which a record was set aside.
std::string settle(const std::string& work) {
    Record r;
    if (!readRecord(work, r)) r = Record{};
    if (!obeyable(work, r)) return setAside(work);
    if (r.phase == "forward") {
        if (!rollForward(r)) return "";  // tried again at the next start
    } else if (r.phase == "undo") {
        rollBack(r);
    }
    finish(work, r);
    return "";
}

bool copyWhole(const std::string& from, const std::string& to) {
    beforeChange();
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) return false;
    syncPath(to, false);
    return true;
}

// in is read from its start and left open.
bool copyFrom(int in, const std::string& to, bool sync) {
    beforeChange();
    ::unlink(to.c_str());
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    bool ok = out >= 0;
    char buf[64 * 1024];
    for (off_t at = 0; ok;) {
        const ssize_t n = ::pread(in, buf, sizeof buf, at);
        if (n == 0) break;
        ok = n > 0;
        at += n > 0 ? n : 0;
        for (ssize_t done = 0; ok && done < n;) {
            const ssize_t w = ::write(out, buf + done, static_cast<std::size_t>(n - done));
            ok = w > 0;
            done += w > 0 ? w : 0;
        }
    }
    ok = ok && (!sync || !gSyncs || ::fsync(out) == 0);
    if (out >= 0 && ::close(out) != 0) ok = false;
    if (!ok && out >= 0) ::unlink(to.c_str());
    return ok;
}

bool copyInto(const std::string& from, const std::string& to, bool sync) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    const bool ok = copyFrom(in, to, sync);
    ::close(in);
    return ok;
}

}  // namespace

void setChangeHook(std::function<void()> h, bool syncs) {
    hook() = std::move(h);
    gSyncs = syncs;
}

void setSyncHook(std::function<bool(const std::string&)> h) {
    syncHook() = std::move(h);
}

void beforeChange() {
    if (hook()) hook()();
}

FileSwitch::FileSwitch(std::string work) : work_(std::move(work)) {
    while (!work_.empty() && work_.back() == '/') work_.pop_back();
}

FileSwitch::~FileSwitch() {
    if (open_) undo();
}

bool FileSwitch::begin(const std::vector<std::string>& temps) {
    if (exists(work_)) settle(work_);
    temps_ = temps;
    std::error_code ec;
    fs::create_directories(fs::path(work_).parent_path(), ec);
    if (!ownFolder(work_, false)) return false;
    open_ = true;
    if (!temps_.empty() && !writeRecord("begin")) {
        undo();
        return false;
    }
    return true;
}

std::string FileSwitch::staging(std::string_view name) const {
    return (fs::path(work_) / "new" / std::string(name)).string();
}

void FileSwitch::put(std::string staged, std::string target) {
    puts_.emplace_back(std::move(staged), std::move(target));
}

void FileSwitch::drop(std::string target) {
    drops_.push_back(std::move(target));
}

std::vector<std::string> FileSwitch::targets() const {
    std::vector<std::string> out;
    for (const auto& [staged, target] : puts_) out.push_back(target);
    out.insert(out.end(), drops_.begin(), drops_.end());
    return out;
}

bool FileSwitch::keepFolder(const std::string& folder) {
    return keepFolder(folder, [](const std::string&) { return true; });
}

// The record lists every file of the folder, so that undo knows what the job
// added; a file without a copy is one the job leaves alone.
bool FileSwitch::keepFolder(const std::string& folder,
                            const std::function<bool(const std::string&)>& changes) {
    return keepFolder(folder, changes, {});
}

bool FileSwitch::keepFolder(const std::string& folder,
                            const std::function<bool(const std::string&)>& changes,
                            const std::function<int(const std::string&)>& open) {
    Kept k{folder, (fs::path(work_) / ("keep" + std::to_string(kept_.size()))).string(),
           plainFiles(folder)};
    std::error_code ec;
    beforeChange();
    fs::create_directories(k.copy, ec);
    if (ec) return false;
    bool copied = false;
    for (const std::string& name : k.names) {
        if (!changes(name)) continue;
        const std::string from = (fs::path(folder) / name).string();
        const std::string to = (fs::path(k.copy) / name).string();
        const int fd = open ? open(from) : -1;
        if (!(fd >= 0 ? copyFrom(fd, to, true) : copyWhole(from, to))) return false;
        copied = true;
    }
    // The copies' names must be on the disk before the record that counts on
    // them. A copy folder left empty needs none: lost to a power cut, it puts
    // back what it would have, nothing (see rollBack).
    if (copied && !syncPath(k.copy, true)) return false;
    kept_.push_back(std::move(k));
    return writeRecord("undo");
}

bool FileSwitch::writeRecord(const std::string& phase) {
    std::ostringstream s;
    s << kMagic << "\nphase\t" << phase << "\n";
    // A copy the job makes beside its final name outside the root stays
    // out of the record: a later start acts on nothing outside the root,
    // and the job's next run there replaces a copy a kill left.
    const fs::path root = rootOf(work_);
    for (const std::string& t : temps_)
        if (inside(root, t)) s << "temp\t" << t << "\n";
    for (const auto& [from, to] : puts_) s << "put\t" << from << "\t" << to << "\n";
    for (const std::string& d : drops_) s << "drop\t" << d << "\n";
    for (const Kept& k : kept_) {
        s << "keep\t" << k.folder << "\t" << k.copy;
        for (const std::string& n : k.names) s << "\t" << n;
        s << "\n";
    }
    s << "end\n";
    const std::string text = s.str();
    const std::string record = (fs::path(work_) / kRecord).string();
    // A first record is written in place: one cut short has no end line and
    // counts as none, which is right while nothing outside has changed. A
    // record that replaces another must replace it in one rename.
    const bool replaces = recorded_ || exists(record);
    const std::string next = replaces ? record + ".new" : record;
    beforeChange();
    const int fd = ::open(next.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool written = writeAll(fd, text) && (!gSyncs || ::fsync(fd) == 0);
    if (::close(fd) != 0 || !written) return false;
    if (replaces) {
        beforeChange();
        if (::rename(next.c_str(), record.c_str()) != 0) return false;
    }
    if (!syncPath(work_, true)) return false;
    // The work folder itself is made only by begin; its name must be on the
    // disk once a record in it is.
    if (!recorded_ && !syncPath(parentOf(work_), true)) return false;
    recorded_ = true;
    return true;
}

bool FileSwitch::commit() {
    if (!open_) return false;
    // What a job changed in a kept folder (files removed, added, renamed)
    // must be on the disk before the record that could put it back goes.
    std::set<std::string> keptFolders;
    for (const Kept& k : kept_) keptFolders.insert(k.folder);
    if (!syncAll({}, keptFolders)) return false;
    Record r;
    r.temps = temps_;
    r.puts = puts_;
    r.drops = drops_;
    if (!puts_.empty() || !drops_.empty()) {
        // What the record names must be on the disk before the record is:
        // a name lost to a power cut would have the next start leave that
        // target old while the others turn new.
        std::vector<std::string> files;
        std::set<std::string> folders;
        for (const auto& [staged, target] : puts_) collectStaged(staged, files, folders);
        if (!syncAll(files, folders)) return false;
        // Kept folders are final as they stand; a forward record replaces
        // the undo record in one rename.
        kept_.clear();
        if (!writeRecord("forward")) return false;
        r.phase = "forward";
        if (!rollForward(r)) {
            open_ = false;
            leftForNextStart_ = true;
            return false;
        }
    }
    open_ = false;
    finish(work_, r);
    return true;
}

void FileSwitch::undo() {
    Record r;
    r.temps = temps_;
    for (const Kept& k : kept_) r.kept.push_back({k.folder, k.copy, k.names});
    rollBack(r);
    finish(work_, r);
    open_ = false;
}

bool FileSwitch::copyToTemp(const std::string& from, const std::string& temp) {
    if (!open_ || std::find(temps_.begin(), temps_.end(), temp) == temps_.end()) return false;
    return copyInto(from, temp, true);
}

bool copyNewFile(const std::string& from, const std::string& to) {
    return copyInto(from, to, true);
}

bool copyStagedFile(const std::string& from, const std::string& to) {
    return copyInto(from, to, false);
}

bool copyStagedFile(int from, const std::string& to) {
    return copyFrom(from, to, false);
}

bool removeOwnFolder(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    if (!exists(p)) return true;
    beforeChange();
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(p, ec))) return ::unlink(p.c_str()) == 0;
    // A folder whose files were made read-only is still the program's own.
    for (auto it = fs::recursive_directory_iterator(p, ec); !ec && it != fs::end(it);
         it.increment(ec))
        if (!it->is_symlink(ec) && it->is_directory(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(p, ec);
    return !exists(p);
}

bool ownFolder(const std::string& path, bool emptied) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(p, ec);
    if (fs::exists(st) && (emptied || !fs::is_directory(st)) && !removeOwnFolder(p)) return false;
    if (!exists(p)) {
        beforeChange();
        if (::mkdir(p.c_str(), 0700) != 0) return false;
    }
    return fs::is_directory(fs::symlink_status(p, ec));
}

int removeLeftovers(const std::string& folder) {
    int removed = 0;
    std::error_code ec;
    std::vector<fs::path> left;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        const bool ours = name.find(".lgx-copy-") != std::string::npos ||
                          name.find(".lgx-new-") != std::string::npos ||
                          name.starts_with(".lgx-probe-");
        if (ours && !fs::is_directory(e.symlink_status(ec))) left.push_back(e.path());
    }
    for (const fs::path& p : left) {
        beforeChange();
        removed += ::unlink(p.c_str()) == 0 ? 1 : 0;
    }
    return removed;
}

bool replaceFile(const std::string& from, const std::string& to) {
    beforeChange();
    return ::rename(from.c_str(), to.c_str()) == 0 && syncPath(parentOf(to), true);
}

int recoverSwitches(std::string_view root, std::vector<std::string>* setAsideRecords) {
    int settled = 0;
    std::error_code ec;
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(fs::path(std::string(root)), ec))
        if (e.is_directory(ec) && e.path().filename().string().starts_with("switch-"))
            found.push_back(e.path().string());
    for (const std::string& work : found) {
        if (const std::string aside = settle(work); !aside.empty()) {
            if (setAsideRecords != nullptr) setAsideRecords->push_back(aside);
            continue;
        }
        ++settled;
    }
    return settled;
}

}  // namespace sys
