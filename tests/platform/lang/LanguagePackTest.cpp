// The language pack through the class operations the control classes call: one pack in
// each language, the settings, the text rules and damaged or missing packs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/lang/LanguageFixture.h"

namespace langtest {
namespace {

using LanguagePack = LanguageFixture;

struct LanguageCase {
  const char* name;
  std::u32string settingWord;
  std::u32string element;
  const char* encoding;
  std::u32string blur;      // "Blur"
  std::u32string gaussian;  // "Gaussian"
  std::string blurBytes;
  std::string gaussianBytes;
};

// The expected bytes are the encodings' own (checked with iconv when the table was made).
const LanguageCase kLanguageCases[] = {
    {"French", U"French", U"fr", "roman", U"Flou", U"Qualité", "Flou", "Qualit\x8E"},
    {"German", U"German", U"de", "roman", U"Weich", U"Schärfe", "Weich", "Sch\x8A" "rfe"},
    {"Italian", U"Italian", U"it", "roman", U"Sfocatura", U"Velocità", "Sfocatura", "Velocit\x88"},
    {"Spanish", U"Spanish", U"es", "roman", U"Desenfoque", U"Dirección", "Desenfoque", "Direcci\x97n"},
    {"Japanese", U"Japanese", U"ja", "japanese", U"ぼかし", U"ガウス", "\x82\xDA\x82\xA9\x82\xB5",
     "\x83K\x83" "E\x83X"},
    {"Chinese", U"Chinese", U"zh", "chinese", U"模糊", U"高斯", "\xC4\xA3\xBA\xFD", "\xB8\xDF\xCB\xB9"},
    {"Korean", U"Korean", U"ko", "korean", U"흐림", U"가우스", "\xC8\xE5\xB8\xB2", "\xB0\xA1\xBF\xEC\xBD\xBA"},
};

TEST_F(LanguagePack, EachLanguageTranslatesNamesAndPopupItemsWithItsEncoding) {
  for (const LanguageCase& c : kLanguageCases) {
    SCOPED_TRACE(c.name);
    UTranslate::ResetTranslations();
    SetLocale("en", c.encoding);
    const std::u32string open = U"<" + c.element + U">";
    const std::u32string close = U"</" + c.element + U">";
    WritePack(Pack(c.settingWord, Entry(U"Blur", U"<en>Blur</en>" + open + c.blur + close) +
                                      Entry(U"Gaussian", open + c.gaussian + close + U"<en>Gaussian</en>")));

    char name[32] = "Blur";
    UTranslate::TranslateCString(name, sizeof name);
    EXPECT_EQ(std::string(name), c.blurBytes);

    // Popup items are translated one by one, as the menu lists ask for them.
    std::string popup;
    for (const char* item : {"Box", "Fast", "Gaussian"}) {
      if (!popup.empty()) popup += "|";
      popup += Translate(item);
    }
    EXPECT_EQ(popup, "Box|Fast|" + c.gaussianBytes);
  }
}

TEST_F(LanguagePack, AutomaticFollowsThePreferredLanguageWhenTheEncodingFits) {
  struct Case {
    const char* preferred;
    const char* encoding;
    const char* expected;
  } cases[] = {
      {"de_DE.UTF-8", "roman", "Weich"},  {"ja_JP.UTF-8", "roman", "Blur"},
      {"ja_JP.UTF-8", "japanese", "\x82\xDA\x82\xA9\x82\xB5"}, {"fr", "korean", "Blur"},
      {"C", "roman", "Blur"},
  };
  const std::u32string entries = Entry(U"Blur", U"<de>Weich</de><fr>Flou</fr><ja>ぼかし</ja>");
  for (const std::u32string word : {U"Automatic", U"Auto"}) {
    WritePack(Pack(word, entries));
    for (const Case& c : cases) {
      SCOPED_TRACE(c.preferred);
      UTranslate::ResetTranslations();
      SetLocale(c.preferred, c.encoding);
      EXPECT_EQ(Translate("Blur"), c.expected);
    }
  }
}

TEST_F(LanguagePack, PreferredLanguageComesFromTheFirstLocaleVariableSet) {
  WritePack(Pack(U"Automatic", Entry(U"Blur", U"<de>Weich</de><fr>Flou</fr><es>Desenfoque</es>")));
  setenv("LANG", "es_ES.UTF-8", 1);
  EXPECT_EQ(Translate("Blur"), "Desenfoque");
  UTranslate::ResetTranslations();
  setenv("LC_ALL", "de_AT.UTF-8", 1);
  EXPECT_EQ(Translate("Blur"), "Weich");
  UTranslate::ResetTranslations();
  setenv("LANGUAGE", "fr_CA:de", 1);
  EXPECT_EQ(Translate("Blur"), "Flou");
}

TEST_F(LanguagePack, SettingWordMatchesInAnyCaseAndUnknownMeansEnglish) {
  const std::u32string entries = Entry(U"Blur", U"<en>Blurred</en><fr>Flou</fr>");
  WritePack(Pack(U"french", entries));
  EXPECT_EQ(Translate("Blur"), "Flou");
  UTranslate::ResetTranslations();
  WritePack(Pack(U"Klingon", entries));
  EXPECT_EQ(Translate("Blur"), "Blurred");
  UTranslate::ResetTranslations();
  WritePack(U"<?xml?><settings></settings><STRINGS>" + entries + U"</STRINGS>");
  EXPECT_EQ(Translate("Blur"), "Blurred");
}

TEST_F(LanguagePack, MissingPackLeavesEveryKeyInEnglish) {
  EXPECT_EQ(Translate("Blur"), "Blur");
  char name[32] = "Spin Blur";
  UTranslate::TranslateCString(name, sizeof name);
  EXPECT_STREQ(name, "Spin Blur");
  // The pack is looked for once: one written later is not seen until the translator resets.
  WritePack(Pack(U"French", Entry(U"Blur", U"<fr>Flou</fr>")));
  EXPECT_EQ(Translate("Blur"), "Blur");
  UTranslate::ResetTranslations();
  EXPECT_EQ(Translate("Blur"), "Flou");
}

TEST_F(LanguagePack, MissingKeyIsRememberedAsItsOwnTranslation) {
  WritePack(Pack(U"French", Entry(U"Blur", U"<fr>Flou</fr>")));
  const std::string* first = UTranslate::GetTranslation(4, "Zoom");
  EXPECT_EQ(*first, "Zoom");
  const std::string* flou = UTranslate::GetTranslation(4, "Blur");
  const std::string* second = UTranslate::GetTranslation(4, "Zoom");
  EXPECT_EQ(first, second);
  EXPECT_EQ(*flou, "Flou");
  // A pointer handed out stays valid while the table grows.
  for (int i = 0; i < 500; ++i) UTranslate::GetTranslation(3, std::to_string(100 + i).c_str());
  EXPECT_EQ(*first, "Zoom");
  EXPECT_EQ(*flou, "Flou");
}

TEST_F(LanguagePack, TranslateCStringCutsToTheCapacity) {
  WritePack(Pack(U"French", Entry(U"Angle", U"<fr>Angle tourné</fr>")));  // 12 bytes in Roman
  char name[8] = "Angle";
  UTranslate::TranslateCString(name, sizeof name);
  EXPECT_EQ(std::memcmp(name, "Angle t", 8), 0);

  char untouched[4] = {'A', 'B', 'C', 'D'};
  UTranslate::TranslateCString(untouched, 0);
  EXPECT_EQ(std::memcmp(untouched, "ABCD", 4), 0);
  UTranslate::TranslateCString(nullptr, 10);
}

TEST_F(LanguagePack, FirstEntryOfAKeyWins) {
  WritePack(Pack(U"French", Entry(U"Blur", U"<fr>Flou</fr>") + Entry(U"Blur", U"<fr>Brouillé</fr>")));
  EXPECT_EQ(Translate("Blur"), "Flou");
}

TEST_F(LanguagePack, EmptyOrMissingElementOfTheLanguageAddsNothing) {
  WritePack(Pack(U"French", Entry(U"Blur", U"<fr></fr><de>Weich</de>") + Entry(U"Zoom", U"<de>Zoom</de>") +
                                Entry(U"", U"<fr>Vide</fr>") + U"<E><fr>Sans clé</fr></E>" +
                                Entry(U"Soften", U"<fr>Adoucir</fr>")));
  EXPECT_EQ(Translate("Soften"), "Adoucir");
  EXPECT_EQ(Translate("Blur"), "Blur");
  EXPECT_EQ(Translate("Zoom"), "Zoom");
  EXPECT_EQ(Translate(""), "");
}

TEST_F(LanguagePack, TextsDecodeEscapesAndDropComments) {
  struct Case {
    std::u32string key;
    std::u32string french;
    const char* lookup;
    const char* expected;
  } cases[] = {
      {U"Rock &amp; Roll", U"Rock &amp; Roll", "Rock & Roll", "Rock & Roll"},
      {U"Key1", U"R&amp;eacute;glage", "Key1", "R&eacute;glage"},
      {U"Key2", U"&amp;amp;", "Key2", "&"},
      {U"Key3", U"&amp;lt;b&gt; &quot;x&quot; &apos;y&apos;", "Key3", "<b> \"x\" 'y'"},
      {U"Key4", U"Flou<!-- pas trop --> doux", "Key4", "Flou doux"},
      {U"Key5<!-- note -->", U"  Espacé\n", "Key5", "  Espac\x8E\n"},
      {U"Key6", U"Flou → net", "Key6", "Flou "},
  };
  std::u32string entries;
  for (const Case& c : cases) entries += Entry(c.key, U"<fr>" + c.french + U"</fr>");
  WritePack(Pack(U"French", entries));
  for (const Case& c : cases) EXPECT_EQ(Translate(c.lookup), c.expected) << c.lookup;
}

TEST_F(LanguagePack, ConversionStopsAtTheCapOnACharacterBoundary) {
  SetLocale("en", "japanese");
  const std::u32string longAscii(2000, U'x');
  std::u32string oddStart(601, U'ぼ');
  oddStart[0] = U'a';
  WritePack(Pack(U"Japanese", Entry(U"Long", U"<ja>" + longAscii + U"</ja>") +
                                  Entry(U"Wide", U"<ja>" + oddStart + U"</ja>")));
  EXPECT_EQ(Translate("Long"), std::string(1024, 'x'));
  const std::string wide = Translate("Wide");
  ASSERT_EQ(wide.size(), 1023u);
  EXPECT_EQ(wide.substr(wide.size() - 2), "\x82\xDA");
}

TEST_F(LanguagePack, ByteSwappedPackReadsTheSame) {
  std::u32string text = Pack(U"German", Entry(U"Blur", U"<de>Weich</de>"));
  text.insert(text.begin(), U'\uFEFF');
  WritePackBytes(EncodeCharacters(text, true));
  EXPECT_EQ(Translate("Blur"), "Weich");
}

TEST_F(LanguagePack, TrailingBytesThatFillNoCharacterAreIgnored) {
  WritePackBytes(EncodeCharacters(Pack(U"French", Entry(U"Blur", U"<fr>Flou</fr>"))) + "\x01\x02\x03");
  EXPECT_EQ(Translate("Blur"), "Flou");
}

TEST_F(LanguagePack, PackCutOffPartWayKeepsTheCompleteEntriesBeforeTheCut) {
  const std::u32string head = U"<?xml?><settings><language>French</language></settings><STRINGS>";
  const std::u32string first = Entry(U"Blur", U"<fr>Flou</fr>");
  const std::u32string second = U"<E><KEY>Zoom Blur</KEY><fr>Flou zoom</fr></E>";
  const std::string whole = EncodeCharacters(head + first + second);
  const size_t firstEnds = (head + first).size() * 4;
  // Every cut inside the second entry, on and off character boundaries.
  for (size_t cut = firstEnds; cut < whole.size(); cut += 3) {
    SCOPED_TRACE(cut);
    UTranslate::ResetTranslations();
    WritePackBytes(whole.substr(0, cut));
    EXPECT_EQ(Translate("Blur"), "Flou");
    const std::string zoom = Translate("Zoom Blur");
    const size_t closed = (head + first + U"<E><KEY>Zoom Blur</KEY><fr>Flou zoom</fr>").size() * 4;
    EXPECT_EQ(zoom, cut >= closed ? "Flou zoom" : "Zoom Blur");
  }
}

TEST_F(LanguagePack, SettingsOrStringsMissingGiveNoTranslations) {
  const std::u32string entry = Entry(U"Blur", U"<fr>Flou</fr>");
  const std::u32string packs[] = {
      U"<settings><language>French</language></settings><STRINGS>" + entry + U"</STRINGS>",
      U"<?xml?><settings><language>French</language><STRINGS>" + entry + U"</STRINGS>",
      U"<?xml?><settings><language>French</language></settings>" + entry,
      U"<?xml?><settings><language>French</language></settings><STRINGS></STRINGS>" + entry,
  };
  for (const std::u32string& pack : packs) {
    UTranslate::ResetTranslations();
    WritePack(pack);
    EXPECT_EQ(Translate("Blur"), "Blur");
  }
}

TEST_F(LanguagePack, OversizedPackIsNotRead) {
  WritePack(Pack(U"French", Entry(U"Blur", U"<fr>Flou</fr>")));
  std::filesystem::resize_file(PackPath(), UTranslate::kMaxPackBytes + 4);
  EXPECT_EQ(Translate("Blur"), "Blur");
  EXPECT_TRUE(UTranslate::sTranslateSingleton.IsLoaded());
}

TEST_F(LanguagePack, SamplePackTranslatesInEveryLanguageItChooses) {
  const std::filesystem::path sample =
      std::filesystem::path(KRV_SOURCE_DIR) / "resources" / "lang" / "Tavrin Language Pack.ecs";
  std::filesystem::create_directories(PackPath().parent_path());
  std::filesystem::copy_file(sample, PackPath(), std::filesystem::copy_options::overwrite_existing);
  struct Case {
    const char* preferred;
    const char* encoding;
    const char* blur;
    const char* mix;
  } cases[] = {
      {"en_US.UTF-8", "roman", "Blur", "Mix with Original"},
      {"fr_FR.UTF-8", "roman", "Flou", "M\x8Elange avec l'original"},
      {"de_DE.UTF-8", "roman", "Weichzeichnen", "Mit Original mischen"},
      {"it_IT.UTF-8", "roman", "Sfocatura", "Miscela con originale"},
      {"es_ES.UTF-8", "roman", "Desenfoque", "Mezclar con original"},
      {"ja_JP.UTF-8", "japanese", "\x82\xDA\x82\xA9\x82\xB5", nullptr},
      {"zh_CN.UTF-8", "chinese", "\xC4\xA3\xBA\xFD", nullptr},
      {"ko_KR.UTF-8", "korean", "\xC8\xE5\xB8\xB2", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.preferred);
    UTranslate::ResetTranslations();
    SetLocale(c.preferred, c.encoding);
    EXPECT_EQ(Translate("Blur"), c.blur);
    if (c.mix) {
      EXPECT_EQ(Translate("Mix with Original"), c.mix);
    }
    EXPECT_EQ(Translate("Gaussian"), "Gaussian");
  }
}

}  // namespace
}  // namespace langtest
