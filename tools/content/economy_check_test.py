#!/usr/bin/env python3
"""Tests of the economy generator and of check_economy.py.

    python3 -m unittest tools/content/economy_check_test.py   (from the repository root)

A small title (six demons, two gates, two challenges, four levels) is generated into a
temporary folder; it must pass the check, and each broken copy in FAULTS must fail it with the
expected message. The shipped content must pass too, and must be what the generator makes of
the shipped title data.
"""

import copy
import json
import os
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)

import check_economy  # noqa: E402
import economy_generate  # noqa: E402

DEMONS = [(1, 0, 0), (2, 0, 1), (3, 0, 2), (4, 1, 0), (5, 2, 1), (6, 3, 2)]  # id, rarity, clan

TITLE = {
    "globalConfig": {
        "playerXPTiers": [10, 20, 40, 80],
        "floatingBarrels": {"frequencyRange": [30, 60], "secondsBetweenAirplanes": 2,
                            "segmentsByLevel": [2, 4]},
        "dailyChestRewardId": "dailychest_0_0",
    },
    "demons": {"demons": [{"id": i, "name": "demon_%d_name" % i, "rarity": r, "clanId": c}
                          for i, r, c in DEMONS]},
    "goh": {"goh": [
        {"id": 1, "rarity": 0, "rewards": ["gohreward_1_0", "gohreward_1_1", "gohreward_1_2"]},
        {"id": 2, "rarity": 2, "rewards": ["gohreward_2_0", "gohreward_2_1", "gohreward_2_2"]},
    ]},
    "challenges": {"challengesMetaData": [
        {"challengeId": 1, "rewardItemId": ["callengereward_0", "callengereward_1",
                                            "callengereward_2", "callengereward_3"]},
        {"challengeId": 2, "rewardItemId": ["callengereward_0", "callengereward_1",
                                            "callengereward_2", "callengereward_legend"]},
    ]},
    "localization": {"items": [{"key": "demon_%d_name" % i, "eng": "D%d" % i, "esp": "D%d" % i}
                               for i, _, _ in DEMONS]},
    "localization_2": {"items": []},
    "localization_3": {"items": []},
    "localization_4": {"items": []},
    "localization_5": {"items": []},
}
MANIFEST = {"epoch": "202601010000", "dateFields": ["timeCreate", "filter_dates"]}

ECONOMY_FILES = ["currencies.json", "catalog.json", "stores/MainStore.json", "droptables.json",
                 "statistics.json", "localization.json"]


def write_json(path, value):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(value, f, ensure_ascii=False, indent=1)


def make_fixture(root):
    write_json(os.path.join(root, "manifest.json"), MANIFEST)
    for key, doc in TITLE.items():
        write_json(os.path.join(root, "title", key + ".json"), doc)
    economy_generate.generate(root, lambda message: None)


def load(root):
    docs = {"manifest.json": MANIFEST}
    for key in TITLE:
        docs["title/%s.json" % key] = TITLE[key]
    for name in ECONOMY_FILES:
        with open(os.path.join(root, "economy", name), encoding="utf-8") as f:
            docs["economy/" + name] = json.load(f)
    return copy.deepcopy(docs)


def save(root, docs):
    for name, doc in docs.items():
        write_json(os.path.join(root, name), doc)


# -- mutations: each takes the documents of a passing content folder and breaks one thing ---

def catalog_item(docs, item_id):
    return next(i for i in docs["economy/catalog.json"]["Catalog"] if i["ItemId"] == item_id)


def store_entry(docs, item_id):
    return next(e for e in docs["economy/stores/MainStore.json"]["Store"]
                if e["ItemId"] == item_id)


def remove_store_entry(docs, item_id):
    store = docs["economy/stores/MainStore.json"]["Store"]
    store.remove(store_entry(docs, item_id))


def remove_catalog_item(docs, item_id):
    catalog = docs["economy/catalog.json"]["Catalog"]
    catalog.remove(catalog_item(docs, item_id))


def table(docs, table_id):
    return next(t for t in docs["economy/droptables.json"]["Tables"] if t["TableId"] == table_id)


def currency(docs, code):
    return next(c for c in docs["economy/currencies.json"]["VirtualCurrencies"]
                if c["CurrencyCode"] == code)


def first_of_group(docs, group):
    return next(e for e in docs["economy/stores/MainStore.json"]["Store"]
                if (e.get("CustomData") or {}).get("group") == group)


def remove_deals_of_day(docs, number):
    for entry in list(docs["economy/stores/MainStore.json"]["Store"]):
        data = entry.get("CustomData") or {}
        low, high = data.get("filter_random") or [0, 0]
        if data.get("group") == "DailyDeals" and low <= number <= high:
            remove_store_entry(docs, entry["ItemId"])


FAULTS = [
    # References that do not resolve.
    ("bundle names an unknown item", "unknown item 'nothing_here'",
     lambda d: catalog_item(d, "chest_1_0")["Bundle"]["BundledItems"].append("nothing_here")),
    ("drop table drops an unknown item", "unknown item 'demoncard_99'",
     lambda d: table(d, "cards_common")["Nodes"].append(
         {"ResultItemType": "ItemId", "ResultItem": "demoncard_99", "Weight": 1})),
    ("chest draws from an unknown table", "unknown drop table 'drop_nowhere'",
     lambda d: catalog_item(d, "chest_1_0")["Bundle"]["BundledResultTables"].append(
         "drop_nowhere")),
    ("drop tables that reach themselves", "reaches itself",
     lambda d: table(d, "cards_common")["Nodes"].append(
         {"ResultItemType": "TableId", "ResultItem": "drop_grind", "Weight": 1})),
    ("drop table node with no weight", "weight must be a positive int",
     lambda d: table(d, "cards_rare")["Nodes"][0].update(Weight=0)),
    ("store lists an item the catalog lacks", "not in the catalog: 'ghost'",
     lambda d: d["economy/stores/MainStore.json"]["Store"].append(
         {"ItemId": "ghost", "VirtualCurrencyPrices": {"GO": 1}})),
    ("store lists an item twice", "listed twice: go_0",
     lambda d: d["economy/stores/MainStore.json"]["Store"].append(
         copy.deepcopy(store_entry(d, "go_0")))),
    ("price in an undefined currency", "unknown currency XX",
     lambda d: store_entry(d, "go_1")["VirtualCurrencyPrices"].update(XX=5)),

    # How the game parses ids and classes.
    ("demon pack of two demons", "exactly one kind of demon card",
     lambda d: catalog_item(d, "demonpack_1")["Bundle"]["BundledItems"].append("demoncard_2")),
    ("demon card that does not stack", "demon cards must stack",
     lambda d: catalog_item(d, "demoncard_3").update(IsStackable=False)),
    ("demon card that expires", "demon cards must not expire",
     lambda d: catalog_item(d, "demoncard_3")["Consumable"].update(UsagePeriod=86400)),
    ("card of a demon the title lacks", "no demon 42",
     lambda d: catalog_item(d, "demoncard_6").update(ItemId="demoncard_42")),
    ("demon without a card", "demoncard_6 missing for demon 6",
     lambda d: catalog_item(d, "demoncard_6").update(ItemId="demoncard_42")),
    ("resource without its currency", "must bundle an amount of GO",
     lambda d: catalog_item(d, "go_2")["Bundle"].update(BundledVirtualCurrencies={"RU": 5})),
    ("chest id without a size", "chest id must be",
     lambda d: catalog_item(d, "chest_2_2").update(ItemId="chest_2")),
    ("unknown item class", "unknown item class 'Trinket'",
     lambda d: catalog_item(d, "bundle_goldrush").update(ItemClass="Trinket")),
    ("bundle grants a reward coin", "granting DR hands out an entitlement",
     lambda d: catalog_item(d, "go_0")["Bundle"]["BundledVirtualCurrencies"].update(DR=1)),

    # Store custom data.
    ("random range beyond 100", "within 1..100",
     lambda d: first_of_group(d, "DailyDeals")["CustomData"].update(filter_random=[90, 120])),
    ("date range backwards", "start must be before end",
     lambda d: store_entry(d, "bundle_launch")["CustomData"].update(
         filter_dates=["202602010000", "202601010000"])),
    ("date that is no date", "as yyyyMMddHHmm dates",
     lambda d: store_entry(d, "bundle_launch")["CustomData"].update(
         filter_dates=["2026-01-01", "202602010000"])),
    ("misspelt filter", "unknown field",
     lambda d: store_entry(d, "go_0")["CustomData"].update(filter_levels=[1])),
    ("unknown group", "unknown group 'Rubys'",
     lambda d: store_entry(d, "ru_0")["CustomData"].update(group="Rubys")),
    ("trophy-road item in a tab", "ends the tab there",
     lambda d: store_entry(d, "trophyroad_4")["CustomData"].update(group="SpecialOffers")),
    ("dated offers the import would not shift", "filter_dates missing",
     lambda d: d["manifest.json"].update(dateFields=["timeCreate"])),
    ("a tab empty on some days", "tab DailyDeals is empty for a level-0 player on days",
     lambda d: remove_deals_of_day(d, 1)),

    # Reward flows: each bought once per entitlement with its own coin.
    ("trophy-road milestone not in the store", "milestone 2 buys trophyroad_2",
     lambda d: remove_store_entry(d, "trophyroad_2")),
    ("trophy-road milestone hidden by level", "milestones must be unfiltered",
     lambda d: store_entry(d, "trophyroad_3")["CustomData"].update(filter_level=[3])),
    ("trophy-road milestone that expires", "must not expire",
     lambda d: catalog_item(d, "trophyroad_1").update(Consumable={"UsagePeriod": 60})),
    ("fewer trophy coins than milestones", "TR must be granted once",
     lambda d: currency(d, "TR").update(InitialDeposit=3)),
    ("challenge reward at price 2", "buys callengereward_1 with DC at price 1",
     lambda d: store_entry(d, "callengereward_1")["VirtualCurrencyPrices"].update(DC=2)),
    ("challenge reward missing from the catalog", "names callengereward_legend, which is not",
     lambda d: remove_catalog_item(d, "callengereward_legend")),
    ("challenge reward showing a chest first", "the challenge card shows the first bundled",
     lambda d: catalog_item(d, "callengereward_2")["Bundle"]["BundledItems"].reverse()),
    ("fewer challenge coins than challenges", "DC must recharge to at least 3",
     lambda d: currency(d, "DC").update(RechargeMax=2)),
    ("gate reward that costs gold", "buys gohreward_2_1 with GO at price 0",
     lambda d: store_entry(d, "gohreward_2_1").update(VirtualCurrencyPrices={"GO": 1})),
    ("daily chest coin spent on a chest", "DR is the coin of another reward flow",
     lambda d: store_entry(d, "chest_1_1")["VirtualCurrencyPrices"].update(DR=1)),
    ("no daily chest above level 2", "no daily chest for a level-3 player",
     lambda d: first_of_group(d, "DailyChest")["CustomData"].update(filter_level=[0, 1, 2])),
    ("daily chest on some days only", "leaves days without a chest",
     lambda d: first_of_group(d, "DailyChest")["CustomData"].update(filter_random=[1, 50])),
    ("daily coin without recharge", "DR must recharge",
     lambda d: currency(d, "DR").pop("RechargeRate")),
    ("starter pack that expires", "it must not expire",
     lambda d: catalog_item(d, "StarterPack").update(Consumable={"UsagePeriod": 60})),
    ("two starter coins", "SP must be one coin",
     lambda d: currency(d, "SP").update(InitialDeposit=2)),
    ("airplane prize missing", "airplane prize buys airplane_1_5",
     lambda d: remove_store_entry(d, "airplane_1_5")),
    ("airplane prize without a resource first", "bundle a resource first",
     lambda d: catalog_item(d, "airplane_0_2")["Bundle"].update(BundledItems=["chest_1_0"])),
    ("airplane coin slower than the waves", "FP recharges slower",
     lambda d: currency(d, "FP").update(RechargeRate=100)),
    ("tutorial card not listed", "ftue_0_0 is not listed",
     lambda d: remove_store_entry(d, "ftue_0_0")),
    ("daily reward id unknown", "dailyChestRewardId",
     lambda d: d["title/globalConfig.json"].update(dailyChestRewardId="dailychest_9_9")),

    # Currencies and statistics.
    ("real money with a balance", "RM must never hold a balance",
     lambda d: currency(d, "RM").update(InitialDeposit=100)),
    ("backend mana slower than the game's", "MA must recharge 9600 a day up to 1000",
     lambda d: currency(d, "MA").update(RechargeRate=1000)),
    ("currency missing", "currency FP missing",
     lambda d: d["economy/currencies.json"]["VirtualCurrencies"].remove(currency(d, "FP"))),
    ("weekly score never resets", "score must reset every week",
     lambda d: d["economy/statistics.json"]["Statistics"][0].update(
         VersionChangeInterval="Never")),

    # Texts.
    ("name with no text", "text key 'item_go_0_name' is in no localization document",
     lambda d: d["economy/localization.json"]["items"].remove(next(
         e for e in d["economy/localization.json"]["items"] if e["key"] == "item_go_0_name"))),
    ("text without Spanish", "needs an English and a Spanish text",
     lambda d: d["economy/localization.json"]["items"][0].update(esp="")),
]


class EconomyCheckTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="economy-check-")
        cls.fixture = os.path.join(cls.tmp, "fixture")
        make_fixture(cls.fixture)
        cls.docs = load(cls.fixture)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp)

    def check(self, root):
        return check_economy.Checker(root).run()

    def test_generated_fixture_passes(self):
        self.assertEqual(self.check(self.fixture), [])

    def test_each_fault_is_reported(self):
        for name, expected, mutate in FAULTS:
            with self.subTest(name):
                root = os.path.join(self.tmp, "case")
                shutil.rmtree(root, ignore_errors=True)
                docs = copy.deepcopy(self.docs)
                mutate(docs)
                save(root, docs)
                problems = self.check(root)
                self.assertTrue(any(expected in p for p in problems),
                                "%r not among:\n%s" % (expected, "\n".join(problems)))

    def test_generation_is_deterministic(self):
        again = os.path.join(self.tmp, "again")
        make_fixture(again)
        for name in ECONOMY_FILES:
            with self.subTest(name), open(os.path.join(self.fixture, "economy", name), "rb") as a, \
                    open(os.path.join(again, "economy", name), "rb") as b:
                self.assertEqual(a.read(), b.read())

    def test_reward_ids_follow_the_title(self):
        # Rewards named by the title become store entries in their flow's coin.
        store = {e["ItemId"]: e for e in self.docs["economy/stores/MainStore.json"]["Store"]}
        self.assertEqual(store["gohreward_2_2"]["VirtualCurrencyPrices"], {"GO": 0})
        self.assertEqual(store["callengereward_legend"]["VirtualCurrencyPrices"], {"DC": 1})
        self.assertEqual(sorted(i for i in store if i.startswith("trophyroad_")),
                         ["trophyroad_%d" % k for k in range(1, 5)])
        self.assertEqual(sorted(i for i in store if i.startswith("airplane_")),
                         sorted("airplane_%d_%d" % (t, c) for t in range(2) for c in range(1, 6)))
        # One trophy coin per level; airplane coins at least one per 40-second wave.
        self.assertEqual(currency(self.docs, "TR")["InitialDeposit"], 4)
        self.assertGreaterEqual(currency(self.docs, "FP")["RechargeRate"], 86400 // 40)

    def test_every_day_deals_one_card_and_one_pack(self):
        deals = [e for e in self.docs["economy/stores/MainStore.json"]["Store"]
                 if (e.get("CustomData") or {}).get("group") == "DailyDeals"]
        for n in range(1, 101):
            shown = [e["ItemId"] for e in deals
                     if e["CustomData"]["filter_random"][0] <= n <= e["CustomData"]["filter_random"][1]]
            kinds = sorted(i.split("_")[0] for i in shown)
            self.assertEqual(kinds, ["demoncard", "demonpack"], "day number %d" % n)
            self.assertNotEqual(shown[0].split("_")[1], shown[1].split("_")[1], "day number %d" % n)


class ShippedContentTest(unittest.TestCase):
    content = os.path.join(REPO, "content")

    def test_shipped_content_passes(self):
        problems = check_economy.Checker(self.content).run()
        self.assertEqual(problems, [], "\n".join(problems))

    def test_shipped_economy_is_generated_from_the_shipped_title(self):
        with tempfile.TemporaryDirectory() as tmp:
            shutil.copytree(os.path.join(self.content, "title"), os.path.join(tmp, "title"))
            shutil.copy(os.path.join(self.content, "manifest.json"), tmp)
            economy_generate.generate(tmp, lambda message: None)
            for name in ECONOMY_FILES:
                with self.subTest(name), \
                        open(os.path.join(tmp, "economy", name), encoding="utf-8") as a, \
                        open(os.path.join(self.content, "economy", name), encoding="utf-8") as b:
                    self.assertEqual(a.read(), b.read(), "rerun tools/content/economy_generate.py")


if __name__ == "__main__":
    unittest.main()
