#pragma once
// A change of several files and folders that happens whole or not at all,
// even when the process is killed in the middle of it.
//
// A job either builds the complete new state beside the old one and hands
// the switch a list of renames (put, drop), or keeps a copy of a folder and
// changes it in place (keepFolder). Before the first target is touched an
// intent record is written and synced into the switch's own work folder; the
// next start (recoverSwitches) reads it and finishes the renames, or puts
// the kept folder back, before anything else reads the data. Old files are
// removed only once the record makes the new ones final.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sys {

class FileSwitch {
  public:
    // work: a folder of the switch's own, on the file system of its targets;
    // recoverSwitches finds it when it is a "switch-…" folder of the root it
    // is given, and every target lies below that root. A folder left there
    // by a killed run is settled first.
    explicit FileSwitch(std::string work);
    ~FileSwitch();  // a switch neither committed nor undone is undone
    FileSwitch(const FileSwitch&) = delete;
    FileSwitch& operator=(const FileSwitch&) = delete;

    // Creates the work folder. temps: files the job may create outside it
    // (a copy beside its final name; outside root, its name ends with
    // kPartialCopyMark), removed whenever the switch does not complete. False when the folder or
    // its record could not be written.
    bool begin(const std::vector<std::string>& temps = {});

    // Makes the temp of begin() anew as a copy of from. A later start removes
    // a temp a kill left only inside the root: one outside it (its name ends
    // with kPartialCopyMark) stays until the job's next run there replaces it.
    bool copyToTemp(const std::string& from, const std::string& temp);

    // Where a job builds new content inside the work folder.
    std::string staging(std::string_view name) const;

    // After the switch, target is the complete file or folder staged now,
    // and a dropped target is gone. Only recorded; commit does it.
    void put(std::string staged, std::string target);
    void drop(std::string target);
    // Every target put or dropped so far: what the switch will replace.
    std::vector<std::string> targets() const;

    // Copies the plain files of folder aside and records them: until commit,
    // a kill or undo() makes the folder hold exactly those files again.
    bool keepFolder(const std::string& folder);
    // The same for a job that changes, removes or renames only the files
    // changes() names: only those are copied, and undo() still removes
    // every file the job added.
    bool keepFolder(const std::string& folder,
                    const std::function<bool(const std::string&)>& changes);
    // The same, reading a file through the descriptor open(path) gives when
    // it gives one (>= 0, left open): a file the job holds a lock on must not
    // be opened and closed anew, which would drop every lock the process
    // holds on it.
    bool keepFolder(const std::string& folder,
                    const std::function<bool(const std::string&)>& changes,
                    const std::function<int(const std::string&)>& open);

    // Forward switch: brings what was staged to the disk, records the
    // renames, then does them (a staged file must lie on its target's file
    // system; nothing else must). Kept folders: the changes made in place
    // are brought to the disk and become final. False when the staged files
    // or kept folders could not be synced (nothing is switched; undo() puts
    // kept folders back) or a rename failed (the record stays so that the
    // next start finishes the switch).
    bool commit();
    // After a failed commit: whether its record stays for the next start to
    // finish the switch (a rename failed), rather than nothing having been
    // switched (the staged files or the record could not be synced).
    bool leftForNextStart() const { return leftForNextStart_; }

    // Puts kept folders back and removes what was staged.
    void undo();

  private:
    bool writeRecord(const std::string& phase);
    std::string work_;
    std::vector<std::string> temps_;
    std::vector<std::pair<std::string, std::string>> puts_;
    std::vector<std::string> drops_;
    struct Kept {
        std::string folder;
        std::string copy;
        std::vector<std::string> names;
    };
    std::vector<Kept> kept_;
    bool open_ = false;
    bool recorded_ = false;
    bool leftForNextStart_ = false;
};

// Finishes or undoes every switch a killed run left in root ("switch-…"
// folders). Call before anything reads the data. Returns the number settled.
// A record is obeyed only when everything it names lies inside root, reached
// without a link; any other is renamed "set-aside-…" unobeyed and its new
// path added to setAside.
int recoverSwitches(std::string_view root, std::vector<std::string>* setAside = nullptr);

// What marks a copy a job makes beside its final name outside the data root
// (a temp of begin): a kill may leave one there, which is never the file
// itself.
inline constexpr std::string_view kPartialCopyMark = ".lgx-part";

// Copies from into a file made anew at to (an entry already there, even a
// link planted in its place, is removed first, never followed), readable by
// the user alone and synced. False, with nothing left at to, on failure.
bool copyNewFile(const std::string& from, const std::string& to);
// The same for a file a job stages, without waiting for the disk: commit
// brings every staged file there at once.
bool copyStagedFile(const std::string& from, const std::string& to);
// The same from a descriptor open on the file, read from its start and left
// open: closing any descriptor of a file drops every lock this process holds
// on it, so a file a job holds is copied through the descriptor it keeps.
bool copyStagedFile(int from, const std::string& to);

// A folder of the program's own (a work or scratch folder) is never taken
// on a file's word: whatever stands at its name that is not a real folder (a
// link planted there, which is not followed, or a file) is removed, then the
// folder is made, readable by the user alone. emptied: what it held goes too.
// False when no real folder could be made there.
bool ownFolder(const std::string& path, bool emptied);
// Removes such a folder with all it holds, following no link in it; a link in
// its place goes as a link. False when something is left.
bool removeOwnFolder(const std::string& path);

// Removes from folder (not below it) the files a killed run of this layer
// left: copies and probes cut short before their rename or removal
// (".lgx-copy-…", ".lgx-new-…", ".lgx-probe-…"). Only while no other copy of
// the program can be writing there. Returns how many went.
int removeLeftovers(const std::string& folder);

// Renames from over to, a file beside it, and syncs their folder: the file
// at to is the old one or the new one whatever the moment of a kill.
bool replaceFile(const std::string& from, const std::string& to);

// A test seam: hook runs before each change of a file or folder made by
// this layer (copy, rename, delete, create, sync of a record), so a test can
// kill the process at any of them. Empty removes it. A kill loses nothing a
// sync would keep (only a power cut does), so such a test may turn the syncs
// off with syncs false to run faster.
void setChangeHook(std::function<void()> hook, bool syncs = true);
void beforeChange();
// A test seam: hook hears each file or folder this layer has synced, so a
// test can tell what would outlast a power cut at any moment; its false
// fails that sync, as a disk that cannot take the data would. Empty removes it.
void setSyncHook(std::function<bool(const std::string&)> hook);

}  // namespace sys
