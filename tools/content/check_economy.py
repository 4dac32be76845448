#!/usr/bin/env python3
"""Checks the economy content against itself and against the title data.

    python3 tools/content/check_economy.py [--content DIR]

Each problem is printed as "<file>: <JSON path>: <message>"; the exit code is 0 when there is
none, 1 when there are problems. Notes (copies to refresh elsewhere) do not fail the check.
The rules are the ones the game applies when it reads the catalog and the store (how ids are
split, which class a string maps to, which price a purchase sends), so a problem here is a flow
that fails or misbehaves in the game. Standard library only.
"""

import argparse
import datetime
import json
import os
import sys

CATALOG_VERSION = "main"
STORE_ID = "MainStore"

REQUIRED_CURRENCIES = ["GO", "RU", "MA", "DR", "DC", "TR", "SP", "FP", "RM"]
# Codes the game maps to a currency of its own; any other code in a shown price is read as
# gold, so the card would buy in gold at a price the entry does not have.
DISPLAYABLE_CODES = {"GO", "RU", "MA", "RM"}
RESOURCE_CODES = {"GO", "RU", "MA"}

# Item class strings: the text before the first "_" decides the class.
CLASS_ORDER = {"DemonCard": 0, "DemonPack": 1, "Resource": 2, "Chest": 3, "DailyChest": 3,
               "CustomBundle": 4, "TrophyRoad": 5, "Challenge": 6}
CUSTOM_BUNDLE = 4

TAB_GROUPS = ["DailyDeals", "SpecialOffers", "Chests", "Rubies", "Resources"]
KNOWN_GROUPS = set(TAB_GROUPS) | {"TrophyRoad", "Challenges", "RandomCollectable", "DailyChest"}
CUSTOM_DATA_KEYS = {"group", "filter_level", "filter_random", "filter_dates"}

# The client regenerates mana locally by 1 every 9 seconds up to 1000; the backend must agree
# or an inventory reload takes back mana the player saw.
CLIENT_MANA_CAP = 1000
CLIENT_MANA_PER_DAY = 86400 // 9
MAX_ACTIVE_CHALLENGES = 3
AIRPLANES_PER_WAVE = 5
FLOATING_BARRELS = ["floatingbarrel_0_commonbarrel", "floatingbarrel_1_rarebarrel",
                    "floatingbarrel_2_epicbarrel", "floatingbarrel_3_legendarybarrel"]
DEFAULT_XP_TIERS = 17
INT32_MAX = 2 ** 31 - 1
UINT32_MAX = 2 ** 32 - 1

TITLE_KEYS = ["globalConfig", "demons", "goh", "challenges"]
LOCALIZATION_KEYS = ["localization", "localization_2", "localization_3", "localization_4",
                     "localization_5"]
STAT_INTERVALS = {"Never", "Hour", "Day", "Week", "Month"}
STAT_AGGREGATIONS = {"Last", "Min", "Max", "Sum"}


def is_int(value):
    return isinstance(value, int) and not isinstance(value, bool)


def parse_date(text):
    if not isinstance(text, str) or len(text) != 12 or not text.isdigit():
        return None
    try:
        return datetime.datetime.strptime(text, "%Y%m%d%H%M")
    except ValueError:
        return None


def int_piece(pieces, index):
    if index < len(pieces) and pieces[index].lstrip("-").isdigit():
        return int(pieces[index])
    return None


def item_class(class_string):
    if not isinstance(class_string, str) or not class_string:
        return CUSTOM_BUNDLE
    return CLASS_ORDER.get(class_string.split("_", 1)[0])


class Checker:
    def __init__(self, content_dir):
        self.content = content_dir
        self.problems = []
        self.notes = []
        self.pending_tables = []  # bundle references to drop tables, resolved once tables load

    # -- helpers -------------------------------------------------------------------------------

    def problem(self, where, path, message):
        self.problems.append("%s: %s: %s" % (where, path or "/", message))

    def load(self, relative, required=True):
        path = os.path.join(self.content, relative)
        if not os.path.exists(path):
            if required:
                self.problem(relative, "", "file missing")
            return None
        try:
            with open(path, encoding="utf-8") as f:
                return json.load(f)
        except (OSError, ValueError) as error:
            self.problem(relative, "", "unreadable JSON: %s" % error)
            return None

    def expect_list(self, where, path, value):
        if not isinstance(value, list):
            self.problem(where, path, "expected a list")
            return []
        return value

    # -- loading -------------------------------------------------------------------------------

    def run(self):
        self.manifest = self.load("manifest.json") or {}
        self.title = {k: self.load("title/%s.json" % k) for k in TITLE_KEYS}
        self.localization = {k: self.load("title/%s.json" % k) for k in LOCALIZATION_KEYS}
        self.currencies_doc = self.load("economy/currencies.json")
        self.catalog_doc = self.load("economy/catalog.json")
        self.tables_doc = self.load("economy/droptables.json")
        self.store_doc = self.load("economy/stores/%s.json" % STORE_ID)
        self.stats_doc = self.load("economy/statistics.json")
        self.texts_doc = self.load("economy/localization.json", required=False)

        self.read_title()
        self.check_currencies()
        self.check_catalog()
        self.check_tables()
        self.check_store()
        self.check_statistics()
        self.check_manifest()
        self.check_flows()
        self.check_tabs_never_empty()
        self.check_demons_both_ways()
        self.check_texts()
        return self.problems

    def read_title(self):
        config = self.title.get("globalConfig") or {}
        tiers = config.get("playerXPTiers")
        # A new player is level 0; tier i takes level i to i + 1.
        self.max_level = len(tiers) if isinstance(tiers, list) else DEFAULT_XP_TIERS
        barrels = config.get("floatingBarrels") or {}
        segments = barrels.get("segmentsByLevel")
        # Without the title's tiers, the four tiers the floating barrels are named after.
        self.airplane_tiers = len(segments) if isinstance(segments, list) and segments else 4
        self.barrels = barrels
        self.config = config
        demons = (self.title.get("demons") or {}).get("demons") or []
        self.demon_ids = {d.get("id") for d in demons if isinstance(d, dict)}

    # -- documents -----------------------------------------------------------------------------

    def check_currencies(self):
        where = "economy/currencies.json"
        self.currencies = {}
        doc = self.currencies_doc or {}
        for i, vc in enumerate(self.expect_list(where, "/VirtualCurrencies",
                                                doc.get("VirtualCurrencies"))):
            path = "/VirtualCurrencies/%d" % i
            code = vc.get("CurrencyCode") if isinstance(vc, dict) else None
            if not isinstance(code, str) or len(code) != 2 or not code.isalnum() \
                    or code != code.upper():
                self.problem(where, path + "/CurrencyCode", "not a two-character code: %r" % code)
                continue
            if code in self.currencies:
                self.problem(where, path + "/CurrencyCode", "duplicate currency %s" % code)
            for field in ("InitialDeposit", "RechargeRate", "RechargeMax"):
                value = vc.get(field, 0)
                if not is_int(value) or not 0 <= value <= INT32_MAX:
                    self.problem(where, "%s/%s" % (path, field), "not an int32 >= 0: %r" % value)
            if vc.get("RechargeRate", 0) and not vc.get("RechargeMax", 0):
                self.problem(where, path, "%s recharges without a RechargeMax" % code)
            self.currencies[code] = vc
        for code in REQUIRED_CURRENCIES:
            if code not in self.currencies:
                self.problem(where, "/VirtualCurrencies", "currency %s missing" % code)
        rm = self.currencies.get("RM", {})
        if rm.get("InitialDeposit", 0) or rm.get("RechargeRate", 0):
            self.problem(where, "/VirtualCurrencies", "RM must never hold a balance: a balance "
                         "buys real-money items for free")

    def check_prices(self, where, path, prices, allow_empty):
        if prices is None and allow_empty:
            return {}
        if not isinstance(prices, dict) or (not prices and not allow_empty):
            self.problem(where, path, "expected a non-empty map of prices")
            return {}
        for code, price in prices.items():
            if code not in self.currencies:
                self.problem(where, "%s/%s" % (path, code), "unknown currency %s" % code)
            if not is_int(price) or not 0 <= price <= UINT32_MAX:
                self.problem(where, "%s/%s" % (path, code), "not a price: %r" % price)
        return prices

    def check_catalog(self):
        where = "economy/catalog.json"
        doc = self.catalog_doc or {}
        if doc.get("CatalogVersion") != CATALOG_VERSION:
            self.problem(where, "/CatalogVersion", "expected %r" % CATALOG_VERSION)
        self.items = {}
        self.item_paths = {}
        for i, item in enumerate(self.expect_list(where, "/Catalog", doc.get("Catalog"))):
            path = "/Catalog/%d" % i
            if not isinstance(item, dict) or not isinstance(item.get("ItemId"), str) \
                    or not item["ItemId"]:
                self.problem(where, path + "/ItemId", "missing item id")
                continue
            item_id = item["ItemId"]
            if item_id in self.items:
                self.problem(where, path + "/ItemId", "duplicate item %s" % item_id)
            self.items[item_id] = item
            self.item_paths[item_id] = path
        for item_id, item in self.items.items():
            self.check_item(where, self.item_paths[item_id], item_id, item)

    def check_item(self, where, path, item_id, item):
        for field in ("IsStackable", "IsTradable", "IsLimitedEdition", "CanBecomeCharacter"):
            if not isinstance(item.get(field, False), bool):
                self.problem(where, "%s/%s" % (path, field), "expected a bool")
        for field in ("DisplayName", "Description", "ItemClass", "CustomData"):
            if field in item and not isinstance(item[field], str):
                self.problem(where, "%s/%s" % (path, field), "expected a string")
        if "Tags" in item and not (isinstance(item["Tags"], list)
                                   and all(isinstance(t, str) for t in item["Tags"])):
            self.problem(where, path + "/Tags", "expected a list of strings")
        self.check_prices(where, path + "/VirtualCurrencyPrices",
                          item.get("VirtualCurrencyPrices"), allow_empty=True)
        consumable = item.get("Consumable")
        if consumable is not None:
            if not isinstance(consumable, dict):
                self.problem(where, path + "/Consumable", "expected an object")
            else:
                for field in ("UsageCount", "UsagePeriod"):
                    value = consumable.get(field)
                    if value is not None and (not is_int(value) or value < 0):
                        self.problem(where, "%s/Consumable/%s" % (path, field),
                                     "not a count: %r" % value)
                if is_int(consumable.get("UsagePeriod")) and consumable["UsagePeriod"] < 5:
                    self.problem(where, path + "/Consumable/UsagePeriod",
                                 "shorter than 5 seconds")
        self.check_bundle(where, path, item)

        cls = item_class(item.get("ItemClass"))
        pieces = item_id.split("_")
        if cls is None:
            self.problem(where, path + "/ItemClass", "unknown item class %r (read as a custom "
                         "bundle, with an error log)" % item.get("ItemClass"))
            return
        if pieces[0] == "demoncard" and cls != 0:
            self.problem(where, path, "a \"demoncard\" id is read as demon cards by the wallet; "
                         "its class must be DemonCard")
        if cls == 0:
            self.check_demon_card(where, path, item_id, item, pieces)
        elif cls == 1:
            contents = self.bundled_items(item)
            if len(set(contents)) != 1:
                self.problem(where, path + "/Bundle/BundledItems",
                             "a demon pack must hold exactly one kind of demon card")
            elif not contents[0].startswith("demoncard_"):
                self.problem(where, path + "/Bundle/BundledItems",
                             "a demon pack must hold demon cards, not %s" % contents[0])
        elif cls == 2:
            code = pieces[0].upper()
            amounts = (item.get("Bundle") or {}).get("BundledVirtualCurrencies") or {}
            if code not in RESOURCE_CODES:
                self.problem(where, path, "resource id must start with go_, ru_ or ma_")
            elif not is_int(amounts.get(code)) or amounts[code] <= 0:
                self.problem(where, path + "/Bundle/BundledVirtualCurrencies",
                             "a %s resource must bundle an amount of %s" % (code.lower(), code))
            size = int_piece(pieces, 1)
            if size is None or not 0 <= size <= 2:
                self.problem(where, path, "resource id needs a size 0..2 after the currency")
        elif cls == 3:
            chest_type, size = int_piece(pieces, 1), int_piece(pieces, 2)
            if chest_type is None or size is None or not 0 <= chest_type <= 2 \
                    or not 0 <= size <= 2:
                self.problem(where, path, "chest id must be <prefix>_<type 0..2>_<size 0..2>")
            elif item.get("ItemClass", "").startswith("DailyChest") and chest_type != 0:
                self.problem(where, path, "a daily chest must have chest type 0")
            if not self.bundled_items(item) and not (item.get("Bundle") or {}).get(
                    "BundledResultTables"):
                self.problem(where, path + "/Bundle", "a chest grants nothing")

    def check_demon_card(self, where, path, item_id, item, pieces):
        demon_id = int_piece(pieces, 1)
        if pieces[0] != "demoncard" or demon_id is None:
            self.problem(where, path, "demon card id must be demoncard_<demon id>")
        elif self.demon_ids and demon_id not in self.demon_ids:
            self.problem(where, path, "no demon %d in the title's demons" % demon_id)
        if item.get("IsStackable") is not True:
            self.problem(where, path + "/IsStackable", "demon cards must stack: the wallet "
                         "reads one instance per demon")
        if (item.get("Consumable") or {}).get("UsageCount") != 1:
            self.problem(where, path + "/Consumable/UsageCount",
                         "one grant must add exactly one card")
        if (item.get("Consumable") or {}).get("UsagePeriod"):
            self.problem(where, path + "/Consumable/UsagePeriod", "demon cards must not expire")

    def bundled_items(self, item):
        contents = (item.get("Bundle") or {}).get("BundledItems") or []
        return contents if isinstance(contents, list) else []

    def check_bundle(self, where, path, item):
        bundle = item.get("Bundle")
        if bundle is None:
            return
        if not isinstance(bundle, dict):
            self.problem(where, path + "/Bundle", "expected an object")
            return
        for j, content in enumerate(self.expect_list(
                where, path + "/Bundle/BundledItems", bundle.get("BundledItems", []))):
            if content not in self.items:
                self.problem(where, "%s/Bundle/BundledItems/%d" % (path, j),
                             "unknown item %r" % content)
        for j, table in enumerate(self.expect_list(
                where, path + "/Bundle/BundledResultTables", bundle.get("BundledResultTables", []))):
            self.pending_tables.append((where, "%s/Bundle/BundledResultTables/%d" % (path, j), table))
        amounts = bundle.get("BundledVirtualCurrencies", {})
        if not isinstance(amounts, dict):
            self.problem(where, path + "/Bundle/BundledVirtualCurrencies", "expected a map")
            return
        for code, amount in amounts.items():
            if code not in self.currencies:
                self.problem(where, "%s/Bundle/BundledVirtualCurrencies/%s" % (path, code),
                             "unknown currency %s" % code)
            elif code not in RESOURCE_CODES:
                self.problem(where, "%s/Bundle/BundledVirtualCurrencies/%s" % (path, code),
                             "granting %s hands out an entitlement or real money" % code)
            if not is_int(amount) or amount <= 0:
                self.problem(where, "%s/Bundle/BundledVirtualCurrencies/%s" % (path, code),
                             "not an amount: %r" % amount)

    def check_tables(self):
        where = "economy/droptables.json"
        doc = self.tables_doc or {}
        if doc.get("CatalogVersion") != CATALOG_VERSION:
            self.problem(where, "/CatalogVersion", "expected %r" % CATALOG_VERSION)
        self.tables = {}
        listed = self.expect_list(where, "/Tables", doc.get("Tables"))
        for i, table in enumerate(listed):
            table_id = table.get("TableId") if isinstance(table, dict) else None
            if not isinstance(table_id, str) or not table_id:
                self.problem(where, "/Tables/%d/TableId" % i, "missing table id")
                continue
            if table_id in self.tables:
                self.problem(where, "/Tables/%d/TableId" % i, "duplicate table %s" % table_id)
            self.tables[table_id] = (i, table)
        for table_id, (i, table) in self.tables.items():
            nodes = self.expect_list(where, "/Tables/%d/Nodes" % i, table.get("Nodes"))
            if not nodes:
                self.problem(where, "/Tables/%d/Nodes" % i, "a table with no node drops nothing")
            for j, node in enumerate(nodes):
                path = "/Tables/%d/Nodes/%d" % (i, j)
                kind, result = node.get("ResultItemType"), node.get("ResultItem")
                if kind == "ItemId":
                    if result not in self.items:
                        self.problem(where, path + "/ResultItem", "unknown item %r" % result)
                elif kind == "TableId":
                    if result not in self.tables:
                        self.problem(where, path + "/ResultItem", "unknown table %r" % result)
                else:
                    self.problem(where, path + "/ResultItemType", "expected ItemId or TableId")
                if not is_int(node.get("Weight")) or node["Weight"] <= 0:
                    self.problem(where, path + "/Weight", "weight must be a positive int")
        for table_id in self.tables:
            if self.table_cycle(table_id, []):
                self.problem(where, "/Tables/%d" % self.tables[table_id][0],
                             "table %s reaches itself" % table_id)
        for where_from, path, table in self.pending_tables:
            if table not in self.tables:
                self.problem(where_from, path, "unknown drop table %r" % table)

    def table_cycle(self, table_id, trail):
        if table_id in trail:
            return True
        _, table = self.tables[table_id]
        for node in table.get("Nodes") or []:
            if node.get("ResultItemType") == "TableId" and node.get("ResultItem") in self.tables:
                if self.table_cycle(node["ResultItem"], trail + [table_id]):
                    return True
        return False

    def check_store(self):
        where = "economy/stores/%s.json" % STORE_ID
        doc = self.store_doc or {}
        if doc.get("StoreId") != STORE_ID:
            self.problem(where, "/StoreId", "expected %r" % STORE_ID)
        if doc.get("CatalogVersion") != CATALOG_VERSION:
            self.problem(where, "/CatalogVersion", "expected %r" % CATALOG_VERSION)
        self.store = {}
        self.store_paths = {}
        self.store_order = []
        for i, entry in enumerate(self.expect_list(where, "/Store", doc.get("Store"))):
            path = "/Store/%d" % i
            item_id = entry.get("ItemId") if isinstance(entry, dict) else None
            if item_id not in self.items:
                self.problem(where, path + "/ItemId", "not in the catalog: %r" % item_id)
                continue
            if item_id in self.store:
                self.problem(where, path + "/ItemId", "listed twice: %s" % item_id)
                continue
            self.store[item_id] = entry
            self.store_paths[item_id] = path
            self.store_order.append(item_id)
            self.check_prices(where, path + "/VirtualCurrencyPrices",
                              entry.get("VirtualCurrencyPrices"), allow_empty=False)
            if "DisplayPosition" in entry and (not is_int(entry["DisplayPosition"])
                                               or entry["DisplayPosition"] < 0):
                self.problem(where, path + "/DisplayPosition", "not a position")
            self.check_custom_data(where, path, entry)

    def check_custom_data(self, where, path, entry):
        data = entry.get("CustomData")
        if data is None:
            return
        path += "/CustomData"
        if not isinstance(data, dict):
            self.problem(where, path, "expected a JSON object")
            return
        for key in data:
            if key not in CUSTOM_DATA_KEYS:
                self.problem(where, "%s/%s" % (path, key), "unknown field (ignored by the game)")
        group = data.get("group")
        if group not in KNOWN_GROUPS:
            self.problem(where, path + "/group", "unknown group %r" % group)
        levels = data.get("filter_level", [])
        if not isinstance(levels, list) or not all(is_int(v) for v in levels):
            self.problem(where, path + "/filter_level", "expected a list of levels")
        rnd = data.get("filter_random", [])
        if rnd and not (isinstance(rnd, list) and len(rnd) == 2 and all(is_int(v) for v in rnd)
                        and 1 <= rnd[0] <= rnd[1] <= 100):
            self.problem(where, path + "/filter_random", "expected [low, high] within 1..100")
        dates = data.get("filter_dates", [])
        if dates:
            parsed = [parse_date(d) for d in dates] if isinstance(dates, list) else []
            if len(parsed) != 2 or None in parsed:
                self.problem(where, path + "/filter_dates",
                             "expected [start, end] as yyyyMMddHHmm dates")
            elif not parsed[0] < parsed[1]:
                self.problem(where, path + "/filter_dates", "start must be before end")
        if group in TAB_GROUPS:
            item = self.items[entry["ItemId"]]
            cls = item_class(item.get("ItemClass"))
            if cls is not None and cls > CUSTOM_BUNDLE:
                self.problem(where, path + "/group", "a %s item in a store tab ends the tab "
                             "there" % item.get("ItemClass"))
            prices = entry.get("VirtualCurrencyPrices") or {}
            first = next(iter(prices), None)
            if first not in DISPLAYABLE_CODES:
                self.problem(where, path.rsplit("/", 1)[0] + "/VirtualCurrencyPrices",
                             "a store card buys with its first price, which must be GO, RU, MA "
                             "or RM, not %r" % first)

    def check_statistics(self):
        where = "economy/statistics.json"
        wanted = {"score": "Week", "scoreAllTime": "Never"}
        seen = {}
        for i, stat in enumerate(self.expect_list(where, "/Statistics",
                                                  (self.stats_doc or {}).get("Statistics"))):
            name = stat.get("StatisticName")
            interval = stat.get("VersionChangeInterval", "Never")
            if interval not in STAT_INTERVALS:
                self.problem(where, "/Statistics/%d/VersionChangeInterval" % i,
                             "unknown interval %r" % interval)
            if stat.get("AggregationMethod", "Last") not in STAT_AGGREGATIONS:
                self.problem(where, "/Statistics/%d/AggregationMethod" % i, "unknown method")
            if name in seen:
                self.problem(where, "/Statistics/%d/StatisticName" % i, "duplicate %s" % name)
            seen[name] = interval
        for name, interval in wanted.items():
            if seen.get(name) != interval:
                self.problem(where, "/Statistics", "%s must reset %s" % (
                    name, "never" if interval == "Never" else "every " + interval.lower()))

    def check_manifest(self):
        epoch = self.manifest.get("epoch")
        if parse_date(epoch) is None:
            self.problem("manifest.json", "/epoch", "not a yyyyMMddHHmm date: %r" % epoch)
        fields = self.manifest.get("dateFields") or []
        uses_dates = any((e.get("CustomData") or {}).get("filter_dates")
                         for e in self.store.values() if isinstance(e.get("CustomData"), dict))
        if uses_dates and "filter_dates" not in fields:
            self.problem("manifest.json", "/dateFields", "filter_dates missing: dated offers "
                         "would not move with the schedule")

    # -- flows ---------------------------------------------------------------------------------

    def store_price(self, item_id, code):
        return (self.store.get(item_id, {}).get("VirtualCurrencyPrices") or {}).get(code)

    def expect_flow_entry(self, item_id, code, price, who):
        where = "economy/stores/%s.json" % STORE_ID
        if item_id not in self.items:
            self.problem("economy/catalog.json", "/Catalog", "%s names %s, which is not in the "
                         "catalog" % (who, item_id))
        elif item_id not in self.store:
            self.problem(where, "/Store", "%s buys %s from the store, which does not list it" % (
                who, item_id))
        elif self.store_price(item_id, code) != price:
            self.problem(where, self.store_paths[item_id] + "/VirtualCurrencyPrices",
                         "%s buys %s with %s at price %d" % (who, item_id, code, price))

    def visible(self, entry, level, number, dated_visible):
        data = entry.get("CustomData")
        if not isinstance(data, dict):
            return False
        levels = data.get("filter_level") or []
        if levels and level not in levels:
            return False
        rnd = data.get("filter_random") or []
        if len(rnd) == 2 and not rnd[0] <= number <= rnd[1]:
            return False
        return dated_visible or not data.get("filter_dates")

    def group_entries(self, group):
        return [i for i in self.store_order
                if isinstance(self.store[i].get("CustomData"), dict)
                and self.store[i]["CustomData"].get("group") == group]

    def check_flows(self):
        where = "economy/stores/%s.json" % STORE_ID
        coin_items = {"DR": set(self.group_entries("DailyChest")),
                      "TR": {"trophyroad_%d" % k for k in range(1, self.max_level + 1)},
                      "SP": {"StarterPack"}, "DC": set(), "FP": set(FLOATING_BARRELS)}

        # Daily chest: the first visible entry of its group, at every level, on every day.
        chests = self.group_entries("DailyChest")
        for item_id in chests:
            data = self.store[item_id]["CustomData"]
            if data.get("filter_random") or data.get("filter_dates"):
                self.problem(where, self.store_paths[item_id] + "/CustomData",
                             "a daily chest filtered by day or date leaves days without a chest")
            self.expect_flow_entry(item_id, "DR", 1, "the daily chest")
        for level in range(0, self.max_level + 1):
            if not any(self.visible(self.store[i], level, 1, False) for i in chests):
                self.problem(where, "/Store", "no daily chest for a level-%d player" % level)
                break
        reward_id = self.config.get("dailyChestRewardId")
        if reward_id and reward_id not in self.items:
            self.problem("title/globalConfig.json", "/dailyChestRewardId",
                         "not in the catalog: %r" % reward_id)

        # Trophy road: milestones 1..top level, contiguous, always visible, kept once owned.
        for level in range(1, self.max_level + 1):
            item_id = "trophyroad_%d" % level
            self.expect_flow_entry(item_id, "TR", 1, "trophy-road milestone %d" % level)
            entry = self.store.get(item_id)
            if entry is None:
                continue
            data = entry.get("CustomData") if isinstance(entry.get("CustomData"), dict) else {}
            if data.get("group") != "TrophyRoad" or any(
                    data.get(k) for k in ("filter_level", "filter_random", "filter_dates")):
                self.problem(where, self.store_paths[item_id] + "/CustomData",
                             "milestones must be unfiltered entries of group TrophyRoad; the "
                             "road ends at the first one missing")
            if "Consumable" in self.items.get(item_id, {}):
                self.problem("economy/catalog.json", self.item_paths[item_id] + "/Consumable",
                             "a claimed milestone is an owned milestone: it must not expire")
        tr = self.currencies.get("TR", {})
        if tr.get("InitialDeposit") != self.max_level or tr.get("RechargeRate", 0):
            self.problem("economy/currencies.json", "/VirtualCurrencies",
                         "TR must be granted once, one coin per milestone (%d)" % self.max_level)

        # Starter pack: one coin, one pack, kept forever.
        self.expect_flow_entry("StarterPack", "SP", 1, "the starter pack")
        if "Consumable" in self.items.get("StarterPack", {}):
            self.problem("economy/catalog.json", self.item_paths["StarterPack"] + "/Consumable",
                         "owning the starter pack is what stops a second grant: it must not expire")
        sp = self.currencies.get("SP", {})
        if sp.get("InitialDeposit") != 1 or sp.get("RechargeRate", 0):
            self.problem("economy/currencies.json", "/VirtualCurrencies",
                         "SP must be one coin, never recharged")

        # Daily reward coin: back every day, never more than one waiting.
        dr = self.currencies.get("DR", {})
        if not dr.get("RechargeRate") or dr.get("RechargeMax") != 1:
            self.problem("economy/currencies.json", "/VirtualCurrencies",
                         "DR must recharge to a maximum of 1")

        # Mana: the backend's recharge matches the client's regeneration.
        ma = self.currencies.get("MA", {})
        if ma.get("RechargeMax") != CLIENT_MANA_CAP or ma.get("RechargeRate") != CLIENT_MANA_PER_DAY:
            self.problem("economy/currencies.json", "/VirtualCurrencies", "MA must recharge "
                         "%d a day up to %d, as the game does" % (CLIENT_MANA_PER_DAY,
                                                                  CLIENT_MANA_CAP))

        # Challenges: every reward id of every rarity, bought with DC.
        pool = (self.title.get("challenges") or {}).get("challengesMetaData") or []
        for i, challenge in enumerate(pool):
            for r, reward_id in enumerate(challenge.get("rewardItemId") or []):
                who = "challenge %s (rarity %d)" % (challenge.get("challengeId"), r)
                coin_items["DC"].add(reward_id)
                self.expect_flow_entry(reward_id, "DC", 1, who)
                first = self.bundled_items(self.items.get(reward_id, {}))[:1]
                first_class = item_class(self.items.get(first[0], {}).get("ItemClass")) \
                    if first and first[0] in self.items else None
                if reward_id in self.items and first_class not in (0, 1, 2):
                    self.problem("economy/catalog.json", self.item_paths[reward_id] + "/Bundle",
                                 "the challenge card shows the first bundled item, which must be "
                                 "a demon card, a demon pack or a resource")
        dc = self.currencies.get("DC", {})
        if dc.get("RechargeMax", 0) < MAX_ACTIVE_CHALLENGES or not dc.get("RechargeRate"):
            self.problem("economy/currencies.json", "/VirtualCurrencies", "DC must recharge to at "
                         "least %d, the challenges a player can hold" % MAX_ACTIVE_CHALLENGES)

        # Gate rewards: bought with the gold code; free, so a broke player can still claim.
        for i, gate in enumerate((self.title.get("goh") or {}).get("goh") or []):
            for t, reward_id in enumerate(gate.get("rewards") or []):
                self.expect_flow_entry(reward_id, "GO", 0, "gate %s (tier %d)" % (
                    gate.get("id"), t))

        # Airplanes: every tier and every hit count; the explosion reads the first bundled item.
        for tier in range(self.airplane_tiers):
            for hits in range(1, AIRPLANES_PER_WAVE + 1):
                item_id = "airplane_%d_%d" % (tier, hits)
                coin_items["FP"].add(item_id)
                self.expect_flow_entry(item_id, "FP", 1, "the airplane prize")
                first = self.bundled_items(self.items.get(item_id, {}))[:1]
                if item_id in self.items and (not first or item_class(
                        self.items.get(first[0], {}).get("ItemClass")) != 2):
                    self.problem("economy/catalog.json", self.item_paths[item_id] + "/Bundle",
                                 "an airplane prize must bundle a resource first")
        for item_id in FLOATING_BARRELS:
            if item_id not in self.items:
                self.problem("economy/catalog.json", "/Catalog", "floating barrel %s missing" %
                             item_id)
        fp = self.currencies.get("FP", {})
        wave = AIRPLANES_PER_WAVE * int(self.barrels.get("secondsBetweenAirplanes", 1)) + int(
            (self.barrels.get("frequencyRange") or [15])[0])
        if fp.get("RechargeRate", 0) * max(1, wave) < 86400:
            self.problem("economy/currencies.json", "/VirtualCurrencies", "FP recharges slower "
                         "than one prize per airplane wave (%d s)" % wave)

        if "ftue_0_0" not in self.store:
            self.problem(where, "/Store", "the tutorial's store card ftue_0_0 is not listed")

        # A reward coin spent on anything but its own flow takes an entitlement away.
        for item_id in self.store_order:
            for code in (self.store[item_id].get("VirtualCurrencyPrices") or {}):
                if code in coin_items and item_id not in coin_items[code]:
                    self.problem(where, self.store_paths[item_id] + "/VirtualCurrencyPrices",
                                 "%s is the coin of another reward flow" % code)

    def check_tabs_never_empty(self):
        """Every tab shows at least one card at every level on every day, dated offers aside."""
        where = "economy/stores/%s.json" % STORE_ID
        for group in TAB_GROUPS:
            entries = [self.store[i] for i in self.group_entries(group)]
            for level in range(0, self.max_level + 1):
                empty = [n for n in range(1, 101)
                         if not any(self.visible(e, level, n, False) for e in entries)]
                if empty:
                    self.problem(where, "/Store", "tab %s is empty for a level-%d player on days "
                                 "numbered %d..%d" % (group, level, empty[0], empty[-1]))
                    break

    def check_demons_both_ways(self):
        if not self.demon_ids:
            self.problem("title/demons.json", "/demons", "no demons to check the cards against")
            return
        for demon_id in sorted(d for d in self.demon_ids if is_int(d)):
            for prefix in ("demoncard", "demonpack"):
                if "%s_%d" % (prefix, demon_id) not in self.items:
                    self.problem("economy/catalog.json", "/Catalog",
                                 "%s_%d missing for demon %d" % (prefix, demon_id, demon_id))

    def check_texts(self):
        known = {}
        for key, doc in self.localization.items():
            for entry in (doc or {}).get("items") or []:
                known.setdefault(entry.get("key"), "title/%s.json" % key)
        economy_texts = {}
        for i, entry in enumerate((self.texts_doc or {}).get("items") or []):
            key = entry.get("key")
            if not entry.get("eng") or not entry.get("esp"):
                self.problem("economy/localization.json", "/items/%d" % i,
                             "%r needs an English and a Spanish text" % key)
            economy_texts[key] = i
        for key, i in economy_texts.items():
            if key in known and known[key] == "title/localization_5.json":
                title_entry = next(e for e in self.localization["localization_5"]["items"]
                                   if e.get("key") == key)
                entry = self.texts_doc["items"][i]
                if (title_entry.get("eng"), title_entry.get("esp")) != (entry.get("eng"),
                                                                        entry.get("esp")):
                    self.notes.append("%s differs in title/localization_5.json: regenerate the "
                                      "title to copy the economy's texts" % key)
        only_economy = set()
        for item_id, item in self.items.items():
            keys = [item.get("DisplayName")] + (item.get("Description") or "").split("|")[:2]
            for key in keys:
                if not key:
                    continue
                if key not in known and key not in economy_texts:
                    self.problem("economy/catalog.json", self.item_paths[item_id],
                                 "text key %r is in no localization document" % key)
                elif key not in known:
                    only_economy.add(key)
        if only_economy:
            self.notes.append("%d text keys are only in economy/localization.json" %
                              len(only_economy))


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--content", default=os.path.join(here, "..", "..", "content"))
    args = parser.parse_args(argv)
    checker = Checker(os.path.normpath(args.content))
    problems = checker.run()
    for line in problems:
        print(line)
    for line in checker.notes:
        print("note: " + line)
    print("economy check: %d problem%s" % (len(problems), "" if len(problems) == 1 else "s"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
