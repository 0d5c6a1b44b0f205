#include "i18n/Catalogue.h"
#include "i18n/EmbeddedCatalogue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

std::span<const EmbeddedCatalogue> TestCatalogues();

namespace {

// fixtures/test.po as msgfmt compiled it.
std::vector<unsigned char> testMo() {
    const EmbeddedCatalogue& test = TestCatalogues()[0];
    return {test.bytes, test.bytes + test.size};
}

// A .mo file in the machine's order, for cases msgfmt would not write: the pairs as given,
// unsorted, with no hash table.
std::vector<unsigned char> handMade(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::vector<unsigned char> mo;
    const auto word = [&mo](uint32_t value) {
        for (int i = 0; i < 4; ++i)
            mo.push_back(static_cast<unsigned char>(value >> (8 * i)));
    };
    const auto count = static_cast<uint32_t>(pairs.size());
    word(0x950412de);
    word(0);
    word(count);
    word(28);
    word(28 + 8 * count);
    word(0);
    word(28 + 16 * count);
    uint32_t offset = 28 + 16 * count;
    for (int table = 0; table < 2; ++table) {
        for (const auto& pair : pairs) {
            const std::string& text = table == 0 ? pair.first : pair.second;
            word(static_cast<uint32_t>(text.size()));
            word(offset);
            offset += static_cast<uint32_t>(text.size()) + 1;
        }
    }
    for (int table = 0; table < 2; ++table) {
        for (const auto& pair : pairs) {
            const std::string& text = table == 0 ? pair.first : pair.second;
            mo.insert(mo.end(), text.begin(), text.end());
            mo.push_back(0);
        }
    }
    return mo;
}

TEST(Catalogue, FindsTheTranslationsMsgfmtWrote) {
    const std::vector<unsigned char> mo = testMo();
    const std::optional<Catalogue> catalogue = Catalogue::Read(mo);
    ASSERT_TRUE(catalogue);
    EXPECT_STREQ(catalogue->find("Файл"), "File");
    EXPECT_STREQ(catalogue->find("Ошибка при чтении EEPROM !\r\nАдрес %1"),
                 "Address %1:\r\nEEPROM read error");
    EXPECT_EQ(catalogue->find("Файл "), nullptr);
    EXPECT_EQ(catalogue->find(""), nullptr); // the header is no text
    // msgfmt leaves out what is untranslated or fuzzy: the texts stay Russian.
    EXPECT_EQ(catalogue->find("Без перевода"), nullptr);
    EXPECT_EQ(catalogue->find("Неточный"), nullptr);
    EXPECT_EQ(catalogue->size(), 3u);
}

TEST(Catalogue, PicksAPluralFormByItsOwnRule) {
    const std::vector<unsigned char> mo = testMo();
    const std::optional<Catalogue> catalogue = Catalogue::Read(mo);
    ASSERT_TRUE(catalogue);
    EXPECT_EQ(catalogue->pluralForms(), 3u);
    const std::pair<unsigned long long, const char*> cases[] = {
        {1, "%1 one"},  {2, "%1 few"},  {5, "%1 many"}, {11, "%1 many"},
        {21, "%1 one"}, {24, "%1 few"}, {0, "%1 many"}, {2048, "%1 many"}};
    for (const auto& [count, form] : cases)
        EXPECT_STREQ(catalogue->findPlural("%1 байт", count), form) << count;
    EXPECT_STREQ(catalogue->find("%1 байт"), "%1 one");
    EXPECT_EQ(catalogue->findPlural("%1 байта", 2), nullptr); // looked up by the singular
}

TEST(Catalogue, ReadsTheOtherByteOrder) {
    std::vector<unsigned char> mo = testMo();
    // Every word before the strings turned round: the header, both tables, the hash table.
    const uint32_t firstString = [&mo] {
        uint32_t offset = 0;
        std::memcpy(&offset, mo.data() + 12, 4); // the table of msgids; msgid 0 is the header
        uint32_t at = 0;
        std::memcpy(&at, mo.data() + offset + 4, 4);
        return at;
    }();
    for (std::size_t i = 0; i + 4 <= firstString; i += 4) {
        std::swap(mo[i], mo[i + 3]);
        std::swap(mo[i + 1], mo[i + 2]);
    }
    const std::optional<Catalogue> catalogue = Catalogue::Read(mo);
    ASSERT_TRUE(catalogue);
    EXPECT_STREQ(catalogue->find("Файл"), "File");
    EXPECT_STREQ(catalogue->findPlural("%1 байт", 3), "%1 few");
}

TEST(Catalogue, RefusesBytesThatAreNoWholeCatalogue) {
    const std::vector<unsigned char> mo = testMo();
    // Cut anywhere, the last string loses its end: nothing is read past the bytes (ASan
    // watches).
    for (std::size_t size = 0; size < mo.size(); ++size)
        EXPECT_FALSE(Catalogue::Read({mo.data(), size})) << size;

    std::vector<unsigned char> wrong = mo;
    wrong[0] ^= 1;
    EXPECT_FALSE(Catalogue::Read(wrong)) << "magic";
    wrong = mo;
    wrong[6] = 2; // major revision 2
    EXPECT_FALSE(Catalogue::Read(wrong)) << "revision";
    wrong = mo;
    wrong[11] = 0x40; // a billion strings
    EXPECT_FALSE(Catalogue::Read(wrong)) << "count";
    wrong = mo;
    wrong[15] = 0x40; // the table far away
    EXPECT_FALSE(Catalogue::Read(wrong)) << "table";
}

TEST(Catalogue, SortsWhatItReadsAndCountsTheFormsItHas) {
    const std::vector<unsigned char> mo = handMade({
        {"", "Plural-Forms: nplurals=3; plural=n>2?2:n>1?1:0;\n"},
        {"я", "last"},
        {"а", "first"},
        {std::string("два\0двух", 13), std::string("one\0two", 7)},
    });
    const std::optional<Catalogue> catalogue = Catalogue::Read(mo);
    ASSERT_TRUE(catalogue);
    EXPECT_STREQ(catalogue->find("а"), "first");
    EXPECT_STREQ(catalogue->find("я"), "last");
    EXPECT_STREQ(catalogue->findPlural("два", 2), "two");
    // The rule picks a form the entry lacks: no translation rather than a wrong one.
    EXPECT_EQ(catalogue->findPlural("два", 3), nullptr);
}

TEST(Catalogue, CountsAsEnglishWithoutAPluralRule) {
    const std::vector<unsigned char> mo = handMade({
        {"", "Content-Type: text/plain; charset=UTF-8\n"},
        {std::string("файл\0файла", 19), std::string("file\0files", 10)},
    });
    const std::optional<Catalogue> catalogue = Catalogue::Read(mo);
    ASSERT_TRUE(catalogue);
    EXPECT_EQ(catalogue->pluralForms(), 2u);
    EXPECT_STREQ(catalogue->findPlural("файл", 1), "file");
    EXPECT_STREQ(catalogue->findPlural("файл", 0), "files");
    EXPECT_STREQ(catalogue->findPlural("файл", 7), "files");
}

} // namespace
