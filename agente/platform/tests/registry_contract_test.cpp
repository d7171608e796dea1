// The registry, the same expectations for every backend. Everything lives under a key of its
// own in the current user's hive and is removed afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "agente/platform/registry.h"
#include "agente/platform/tests/contract_target.h"
#include "base/strings.h"

namespace tavelo::agente::contract {
namespace {

constexpr Hive kHive = Hive::currentUser;

class RegistryContract : public testing::Test {
 protected:
  void TearDown() override { reg.deleteTree(kHive, base); }

  std::string key(const std::string& sub) const { return base + "\\" + sub; }

  void expectNotFound(const RegResult& r, const char* what) {
    EXPECT_FALSE(r.ok) << what;
    EXPECT_TRUE(r.notFound) << what << ": " << r.error;
  }

  std::vector<std::string> subkeys(const std::string& k) {
    std::vector<std::string> out;
    auto r = reg.subkeys(kHive, k, out);
    EXPECT_TRUE(r.ok) << k << ": " << r.error;
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return toLower(a) < toLower(b); });
    return out;
  }

  std::unique_ptr<ContractTarget> target = makeContractTarget();
  IRegistry& reg = target->platform().registry;
  const std::string base = "Software\\TaveloContract\\t" + std::to_string(std::random_device{}());
};

TEST_F(RegistryContract, StringsRoundTripAndOverwrite) {
  const std::string texts[] = {"", "texto simples", "a\xC3\xA7\xC3\xA3o \xE2\x9C\x93 \xF0\x9F\x98\x80",
                               std::string(3000, 'z')};
  for (const auto& text : texts) {
    ASSERT_TRUE(reg.setString(kHive, key("Textos"), "valor", text).ok);
    std::string out = "sentinel";
    auto r = reg.getString(kHive, key("Textos"), "valor", out);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(out, text);
  }
}

TEST_F(RegistryContract, DwordsRoundTripAndOverwrite) {
  for (std::uint32_t value : {0u, 1u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
    ASSERT_TRUE(reg.setDword(kHive, key("Numeros"), "valor", value).ok);
    std::uint32_t out = 12345;
    auto r = reg.getDword(kHive, key("Numeros"), "valor", out);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(out, value);
  }
}

TEST_F(RegistryContract, MissingKeysAndValuesAreNotFound) {
  ASSERT_TRUE(reg.setDword(kHive, key("Existe"), "um", 1).ok);
  std::string s;
  std::uint32_t d = 0;
  std::vector<std::string> names;
  expectNotFound(reg.getString(kHive, key("Nada"), "um", s), "string in a missing key");
  expectNotFound(reg.getDword(kHive, key("Nada"), "um", d), "dword in a missing key");
  expectNotFound(reg.getString(kHive, key("Existe"), "outro", s), "missing string value");
  expectNotFound(reg.getDword(kHive, key("Existe"), "outro", d), "missing dword value");
  expectNotFound(reg.deleteValue(kHive, key("Existe"), "outro"), "deleting a missing value");
  expectNotFound(reg.deleteValue(kHive, key("Nada"), "um"), "deleting in a missing key");
  expectNotFound(reg.subkeys(kHive, key("Nada"), names), "subkeys of a missing key");
  expectNotFound(reg.deleteTree(kHive, key("Nada")), "deleting a missing tree");
}

TEST_F(RegistryContract, WrongTypeIsAnErrorButNotNotFound) {
  ASSERT_TRUE(reg.setString(kHive, key("Tipos"), "texto", "1").ok);
  ASSERT_TRUE(reg.setDword(kHive, key("Tipos"), "numero", 1).ok);
  std::string s;
  std::uint32_t d = 0;
  auto asDword = reg.getDword(kHive, key("Tipos"), "texto", d);
  auto asString = reg.getString(kHive, key("Tipos"), "numero", s);
  EXPECT_FALSE(asDword.ok);
  EXPECT_FALSE(asDword.notFound);
  EXPECT_FALSE(asDword.error.empty());
  EXPECT_FALSE(asString.ok);
  EXPECT_FALSE(asString.notFound);
}

TEST_F(RegistryContract, DeleteValueRemovesOnlyThatValue) {
  ASSERT_TRUE(reg.setDword(kHive, key("Del"), "fica", 1).ok);
  ASSERT_TRUE(reg.setString(kHive, key("Del"), "sai", "x").ok);
  EXPECT_TRUE(reg.deleteValue(kHive, key("Del"), "sai").ok);
  std::string s;
  std::uint32_t d = 0;
  expectNotFound(reg.getString(kHive, key("Del"), "sai", s), "deleted value");
  EXPECT_TRUE(reg.getDword(kHive, key("Del"), "fica", d).ok);
  EXPECT_EQ(d, 1u);
}

TEST_F(RegistryContract, SubkeysListsDirectChildrenWithTheirSpelling) {
  ASSERT_TRUE(reg.setDword(kHive, key("Lista\\Alfa\\Fundo"), "v", 1).ok);
  ASSERT_TRUE(reg.setDword(kHive, key("Lista\\beta"), "v", 1).ok);
  ASSERT_TRUE(reg.setString(kHive, key("Lista\\Gama"), "v", "").ok);
  EXPECT_EQ(subkeys(key("Lista")), (std::vector<std::string>{"Alfa", "beta", "Gama"}));
  EXPECT_EQ(subkeys(key("Lista\\beta")), std::vector<std::string>{});
}

TEST_F(RegistryContract, DeleteTreeRemovesTheKeyAndEverythingBelow) {
  ASSERT_TRUE(reg.setDword(kHive, key("Arvore\\Ramo\\Folha"), "v", 1).ok);
  ASSERT_TRUE(reg.setDword(kHive, key("Arvore\\Ramo"), "v", 2).ok);
  ASSERT_TRUE(reg.setDword(kHive, key("Arvore\\Outro"), "v", 3).ok);
  EXPECT_TRUE(reg.deleteTree(kHive, key("Arvore\\Ramo")).ok);

  std::uint32_t d = 0;
  std::vector<std::string> names;
  expectNotFound(reg.getDword(kHive, key("Arvore\\Ramo\\Folha"), "v", d), "value below the deleted key");
  expectNotFound(reg.subkeys(kHive, key("Arvore\\Ramo"), names), "the deleted key");
  EXPECT_EQ(subkeys(key("Arvore")), std::vector<std::string>{"Outro"});
  EXPECT_TRUE(reg.getDword(kHive, key("Arvore\\Outro"), "v", d).ok);
  EXPECT_EQ(d, 3u);
}

TEST_F(RegistryContract, DeleteTreeRefusesAWholeHive) {
  for (const char* root : {"", "\\"}) {
    auto r = reg.deleteTree(kHive, root);
    EXPECT_FALSE(r.ok) << "'" << root << "'";
    EXPECT_FALSE(r.notFound);
  }
}

TEST_F(RegistryContract, KeyAndValueNamesIgnoreCase) {
  ASSERT_TRUE(reg.setString(kHive, key("MiXed"), "Valor", "um").ok);
  std::string s;
  EXPECT_TRUE(reg.getString(kHive, toLower(key("MiXed")), "VALOR", s).ok);
  EXPECT_EQ(s, "um");

  ASSERT_TRUE(reg.setString(kHive, toUpper(key("MiXed")), "valor", "dois").ok);
  EXPECT_TRUE(reg.getString(kHive, key("mixed"), "Valor", s).ok);
  EXPECT_EQ(s, "dois");
  EXPECT_EQ(subkeys(base), std::vector<std::string>{"MiXed"}) << "one key, spelled as first created";

  EXPECT_TRUE(reg.deleteValue(kHive, key("MIXED"), "vAlOr").ok);
  expectNotFound(reg.getString(kHive, key("MiXed"), "Valor", s), "value deleted under another spelling");
  EXPECT_TRUE(reg.deleteTree(kHive, toLower(key("MiXed"))).ok);
  EXPECT_EQ(subkeys(base), std::vector<std::string>{});
}

TEST_F(RegistryContract, ValueNamesListEveryValueOfTheKeyOnly) {
  ASSERT_TRUE(reg.setString(kHive, key("Lista"), "1000", "a").ok);
  ASSERT_TRUE(reg.setDword(kHive, key("Lista"), "Outro", 1).ok);
  ASSERT_TRUE(reg.setString(kHive, key("Lista\\Filha"), "2", "b").ok);
  std::vector<std::string> names;
  ASSERT_TRUE(reg.valueNames(kHive, key("Lista"), names).ok);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"1000", "Outro"}));
  expectNotFound(reg.valueNames(kHive, key("Nenhuma"), names), "missing key");
}

}  // namespace
}  // namespace tavelo::agente::contract
