#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class MovedFile;

// The rows of one batch inserted in one transaction on the shared connection, so that the disk is
// waited for once rather than once a row. Where no transaction of its own can be had, or it fails,
// the rows go in one by one: into the transaction a caller has open (whose commit then decides),
// or each committed on its own.
class BatchInsertion {
public:
    // Inserts row `index`; true when it went in.
    using RowInsert = std::function<bool(std::size_t index)>;
    using MovedRowInsert = std::function<bool(const MovedFile& file)>;
    using RefusedCleanUp = std::function<void(const MovedFile& file)>;

    // What a batch put into the resource folders besides the moved files themselves (thumbnails,
    // pictures it replaced), and the folders whose entries it changed.
    struct Alongside {
        std::vector<std::string> files;
        std::vector<std::string> folders;
    };

    // For each row, whether it is in the table afterwards.
    static std::vector<bool> insertAll(std::size_t count, const RowInsert& insertRow);

    // The rows of the files a batch has moved into a resource folder. Everything the batch put
    // there is first made durable in one wait for the whole batch, so that no committed row names
    // a picture that a power loss left empty; then the rows go in as insertAll puts them. A file
    // whose row is refused is cleaned up (its thumbnail, say) and moved back where it came from.
    static void insertMoved(const std::vector<MovedFile>& moved, const Alongside& alongside,
                            const MovedRowInsert& insertRow, const RefusedCleanUp& cleanUpRefused);

private:
    static bool insertedInOneTransaction(std::size_t count, const RowInsert& insertRow);
    static std::vector<bool> insertedOneByOne(std::size_t count, const RowInsert& insertRow);
    static void makeDurable(const std::vector<MovedFile>& moved, const Alongside& alongside);
};
