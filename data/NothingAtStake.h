#pragma once
// Work that holds no change of the user's: the reads of a ledger opened or
// switched to, the use-by list's scan at the end. A failure that ends the
// program there is not told as changes not saved, unless a write of its own
// was refused.
namespace data {

class NothingAtStake {
  public:
    NothingAtStake();
    ~NothingAtStake();
    NothingAtStake(const NothingAtStake&) = delete;
    NothingAtStake& operator=(const NothingAtStake&) = delete;
};

}  // namespace data
