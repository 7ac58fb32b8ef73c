/*
 * Judges an image against each database by CRC-32 and size. check_image gathers the sizes to test,
 * computes all their CRCs once, then passes that shared PrefixCrcs and the header's game id to
 * judge for one verdict per database. A matching row wins outright; the game id only serves to
 * find a larger row when nothing matches. Verdicts hold pointers into the databases, so those must
 * outlive the result.
 */
#include "cart/known_dump_check.h"

#include "cart/crc32.h"
#include "cart/identify.h"
#include "cart/image_hashes.h"
#include "cart/no_intro.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace harvell {
namespace {

// The CRC-32 of the image's first `size` bytes for each size asked, all taken in one pass over
// the image: each prefix's CRC is taken on from the one before.
class PrefixCrcs {
public:
    PrefixCrcs(const std::uint8_t* image, std::vector<std::uint32_t> sizes)
    {
        std::sort(sizes.begin(), sizes.end());
        // Sorted, unique sizes let each step read only the new bytes: for 300, 100, 300 the CRC
        // covers bytes 0 to 99, then goes on over 100 to 299. No size may exceed the image's.
        sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
        std::uint32_t crc = 0;
        std::uint32_t done = 0;
        for (std::uint32_t size : sizes) {
            crc = crc32_continue(crc, image + done, size - done);
            done = size;
            known_.emplace_back(size, crc);
        }
    }

    std::uint32_t of(std::uint32_t size) const
    {
        for (const auto& known : known_) {
            if (known.first == size)
                return known.second;
        }
        return 0;  // not asked for
    }

private:
    std::vector<std::pair<std::uint32_t, std::uint32_t>> known_;  // size, CRC-32
};

// The image's size and every smaller size a database lists.
std::vector<std::uint32_t> sizes_to_check(std::uint32_t size,
                                          const std::vector<DumpDatabase>& databases)
{
    std::vector<std::uint32_t> sizes = {size};
    for (const DumpDatabase& database : databases)
        for (std::size_t i = 0; i < database.count; ++i)
            if (database.rows[i].size < size)
                sizes.push_back(database.rows[i].size);
    return sizes;
}

int header_game_id(const std::uint8_t* image, std::uint32_t size)
{
    CartInfo info;
    // The length test comes first because identify_cart takes a head of 1024 bytes; a shorter
    // image counts as having no game id.
    if (size < std::uint32_t(cart_head_size) || !identify_cart(image, info))
        return no_game_id;
    return info.game_id;
}

const KnownDump* find_row(const DumpDatabase& database, std::uint32_t crc, std::uint32_t size)
{
    const KnownDump* end = database.rows + database.count;
    // Rows are tried in table order, and the first with both CRC and size equal wins.
    const KnownDump* row = std::find_if(database.rows, end, [&](const KnownDump& r) {
        return r.image_crc == crc && r.size == size;
    });
    return row == end ? nullptr : row;
}

DumpVerdict judge(const DumpDatabase& database, const PrefixCrcs& crcs, std::uint32_t size,
                  int game_id)
{
    DumpVerdict verdict;
    verdict.database = &database;
    // The whole image first, then the largest prefix down: a dump of the whole chip holds the
    // game and whatever the chip has after it. A game is found by its CRC at each size.
    std::vector<std::uint32_t> sizes = {size};
    for (std::size_t i = 0; i < database.count; ++i) {
        const std::uint32_t listed = database.rows[i].size;
        if (listed < size && std::find(sizes.begin(), sizes.end(), listed) == sizes.end())
            sizes.push_back(listed);
    }
    std::sort(sizes.begin(), sizes.end(), std::greater<>());
    for (std::uint32_t prefix : sizes) {
        // check_image had the sizes of every database hashed, so of() knows each prefix asked for
        // here. With sizes 400 and 100, a match at 400 ends the search.
        if ((verdict.match = find_row(database, crcs.of(prefix), prefix)))
            return verdict;
    }
    if (game_id == no_game_id)
        return verdict;
    const KnownDump* end = database.rows + database.count;
    // The first such row in table order, not necessarily the nearest in size.
    const KnownDump* larger = std::find_if(database.rows, end, [&](const KnownDump& row) {
        return row.game_id == game_id && row.size > size;
    });
    verdict.larger = larger == end ? nullptr : larger;
    return verdict;
}

}  // namespace

const std::vector<DumpDatabase>& dump_databases()
{
    // Built once and kept until the program ends, so the pointers that verdicts take into it stay
    // valid.
    static const std::vector<DumpDatabase> databases = {
        {"No-Intro", no_intro_version, no_intro_dumps, no_intro_dumps_count},
        {"MAME software list", "", known_dumps, known_dumps_count},
    };
    return databases;
}

bool ImageCheck::any_match() const
{
    return std::any_of(verdicts.begin(), verdicts.end(),
                       [](const DumpVerdict& verdict) { return verdict.match != nullptr; });
}

bool confirms_game(const ImageCheck& check, const CartInfo& info)
{
    return std::any_of(check.verdicts.begin(), check.verdicts.end(), [&info](const DumpVerdict& v) {
        // Either test is enough, in one database: the CRC also accepts a row filed under another
        // game id.
        return v.match
            && (v.match->image_crc == info.game_image_crc || v.match->game_id == info.game_id);
    });
}

ImageCheck check_image(const std::uint8_t* image, std::uint32_t size)
{
    return check_image(image, size, dump_databases());
}

ImageCheck check_image(const std::uint8_t* image, std::uint32_t size,
                       const std::vector<DumpDatabase>& databases)
{
    ImageCheck check;
    const PrefixCrcs crcs(image, sizes_to_check(size, databases));
    check.crc32 = crcs.of(size);
    check.sha1 = digest_hex(Digest::sha1, image, size);
    const int game_id = header_game_id(image, size);
    // The loop variable has to be a reference, as judge stores its address in the verdict.
    for (const DumpDatabase& database : databases)
        check.verdicts.push_back(judge(database, crcs, size, game_id));
    return check;
}

}  // namespace harvell
