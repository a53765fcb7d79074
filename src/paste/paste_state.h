#pragma once
// PasteState: the paste files written by this run, oldest first, behind one lock.

#include <mutex>
#include <string>
#include <vector>

namespace torvo::paste {

class PasteState {
public:
    // Records a file after it was written completely.
    void record(std::string path);
    // A copy of the list, for inspection.
    std::vector<std::string> files() const;
    // Deletes every recorded file in order and empties the list; failures (file already gone) are skipped.
    // Holds the lock throughout so no paste can slip in between listing and emptying.
    void remove_all();

private:
    mutable std::mutex mutex_;
    std::vector<std::string> files_;
};

}  // namespace torvo::paste

namespace torvo {
using paste::PasteState;
}  // namespace torvo
