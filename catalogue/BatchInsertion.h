#pragma once

#include <cstddef>
#include <functional>
#include <vector>

// The rows of one batch inserted in one transaction on the shared connection, so that the disk is
// waited for once rather than once a row. Where no transaction of its own can be had, or it fails,
// the rows go in one by one: into the transaction a caller has open (whose commit then decides),
// or each committed on its own.
class BatchInsertion {
public:
    // Inserts row `index`; true when it went in.
    using RowInsert = std::function<bool(std::size_t index)>;

    // For each row, whether it is in the table afterwards.
    static std::vector<bool> insertAll(std::size_t count, const RowInsert& insertRow);

private:
    static bool insertedInOneTransaction(std::size_t count, const RowInsert& insertRow);
    static std::vector<bool> insertedOneByOne(std::size_t count, const RowInsert& insertRow);
};
