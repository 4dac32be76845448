#!/usr/bin/env python3
"""Writes the default title's economy content (content/economy/) from the title data.

The ids the game's flows name (demon cards of every demon, gate rewards, challenge rewards,
trophy-road milestones, airplane prizes) come from content/title/, so the economy is
regenerated whenever those documents change:

    python3 tools/content/economy_generate.py [--content DIR]

Standard library only. Output is deterministic (same input, same bytes), so a diff of the
committed files shows exactly what a title-data change did to the economy.
"""

import argparse
import datetime
import json
import math
import os
import sys

CATALOG_VERSION = "main"
STORE_ID = "MainStore"
DEFAULT_EPOCH = "202601010000"

# Grant-only items must not pile up in the inventory (airplane prizes arrive every minute or
# so), but a store tab that limits purchases per day reads the purchase date of an owned
# item, so they live for one day.
GRANT_LIFETIME_SECONDS = 86400

RARITY_NAMES = ["common", "rare", "epic", "legendary"]
CLAN_NAMES = {-1: "none", 0: "destroyer", 1: "corruptor", 2: "wanderer"}

# Airplanes per wave: a scene value of the map; prizes exist for every possible hit count.
AIRPLANES_PER_WAVE = 5

FLOATING_BARRELS = [
    "floatingbarrel_0_commonbarrel",
    "floatingbarrel_1_rarebarrel",
    "floatingbarrel_2_epicbarrel",
    "floatingbarrel_3_legendarybarrel",
]

FTUE_ITEM_ID = "ftue_0_0"
STARTER_PACK_ID = "StarterPack"

# Demon card prices in the daily deals, by rarity: (currency, price).
CARD_PRICES = [("GO", 150), ("GO", 450), ("RU", 30), ("RU", 90)]
# Demon packs: (cards in the pack, price in rubies), by rarity.
PACKS = [(10, 40), (6, 70), (4, 100), (2, 150)]

# Drop tables that pick a card rarity: (table id, weights by rarity).
PICK_TABLES = [
    ("drop_daily", [70, 25, 5, 0]),
    ("drop_grind", [75, 20, 5, 0]),
    ("drop_premium", [45, 35, 15, 5]),
    ("drop_epicplus", [0, 0, 80, 20]),
]

# Chests by (chest type, size): (gold in the chest, [(pick table, draws)...], store price).
# Chest type 0 is the daily chest (its own item class and store group), 1 grind, 2 premium.
CHESTS = {
    (0, 0): (50, [("drop_daily", 2)], ("DR", 1)),
    (0, 1): (100, [("drop_daily", 3)], ("DR", 1)),
    (0, 2): (250, [("drop_daily", 4)], ("DR", 1)),
    (1, 0): (50, [("drop_grind", 3)], ("GO", 500)),
    (1, 1): (150, [("drop_grind", 6)], ("GO", 1200)),
    (1, 2): (400, [("drop_grind", 10)], ("GO", 3000)),
    (2, 0): (200, [("drop_premium", 5)], ("RU", 50)),
    (2, 1): (500, [("drop_premium", 10)], ("RU", 120)),
    (2, 2): (1500, [("drop_premium", 17), ("drop_epicplus", 1)], ("RU", 300)),
}
CHEST_KIND = {0: "daily", 1: "grind", 2: "premium"}
SIZE_NAMES = ["small", "medium", "large"]

# Store currency bags: id -> (currency granted, amount, (price currency, price)).
BAGS = {
    "go_0": ("GO", 500, ("RU", 20)),
    "go_1": ("GO", 3000, ("RU", 100)),
    "go_2": ("GO", 8000, ("RU", 240)),
    "ru_0": ("RU", 100, ("RM", 99)),
    "ru_1": ("RU", 550, ("RM", 499)),
    "ru_2": ("RU", 1200, ("RM", 999)),
}

# Reward resources ("<code>_<size>_<amount>") show the bag sprite of the size their amount
# deserves; the bounds are the store bags' amounts.
RESOURCE_SIZE_BOUNDS = {"GO": (500, 3000), "RU": (100, 550)}

# Airplane prize per airplane shot down, by tier: (currency, amount). A wave comes every two to
# five minutes, so an attentive player earns a few hundred gold an hour early on, against about
# a hundred from three demons in service.
AIRPLANE_PRIZE = [("GO", 3), ("GO", 6), ("GO", 12), ("GO", 25)]


def read_json(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def read_title(content_dir):
    """Returns (title documents by key, manifest) with the keys that exist on disk."""
    title = {}
    title_dir = os.path.join(content_dir, "title")
    if os.path.isdir(title_dir):
        for name in sorted(os.listdir(title_dir)):
            if name.endswith(".json"):
                title[name[:-5]] = read_json(os.path.join(title_dir, name))
    manifest_path = os.path.join(content_dir, "manifest.json")
    manifest = read_json(manifest_path) if os.path.exists(manifest_path) else {}
    return title, manifest


class Roster:
    """What the economy needs to know about the title: demons, levels, reward ids."""

    def __init__(self, title, manifest, warn):
        self.epoch = manifest.get("epoch", DEFAULT_EPOCH)
        demons = title.get("demons", {}).get("demons")
        if not demons:
            warn("content/title/demons.json missing: using a stand-in roster of 12 demons")
            demons = [{"id": i + 1, "name": "demon_%d_name" % (i + 1),
                       "rarity": [0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 3, 3][i], "clanId": i % 3}
                      for i in range(12)]
        self.demons = sorted(
            ({"id": int(d.get("id", 0)), "name": d.get("name") or "demon_%d_name" % d.get("id", 0),
              "rarity": int(d.get("rarity", 0)), "clan": int(d.get("clanId", 0))} for d in demons),
            key=lambda d: d["id"])
        config = title.get("globalConfig", {})
        tiers = config.get("playerXPTiers") or [10, 20, 40, 70, 110, 160, 260, 380, 550, 900,
                                                1500, 2200, 3000, 4000, 5000, 6200, 7500]
        # A new player is level 0; tier i takes level i to i + 1, so the top level is len(tiers).
        self.max_level = len(tiers)
        barrels = config.get("floatingBarrels") or {}
        self.airplane_tiers = len(barrels.get("segmentsByLevel") or [0, 0, 0, 0])
        self.seconds_between_airplanes = int(barrels.get("secondsBetweenAirplanes", 1))
        self.min_wave_pause = int((barrels.get("frequencyRange") or [15, 16])[0])
        self.daily_chest_reward_id = config.get("dailyChestRewardId")

        # Gate reward ids with the gates and tiers that name them.
        self.gate_rewards = {}
        for gate in title.get("goh", {}).get("goh", []) or []:
            for tier, reward_id in enumerate(gate.get("rewards") or []):
                if reward_id:
                    entry = self.gate_rewards.setdefault(reward_id, {"gates": [], "tiers": [],
                                                                     "rarity": 0})
                    entry["gates"].append(int(gate.get("id", 0)))
                    entry["tiers"].append(tier)
                    entry["rarity"] = max(entry["rarity"], int(gate.get("rarity", 0)))
        # Challenge reward ids with the highest rarity index that names each.
        self.challenge_rewards = {}
        pool = title.get("challenges", {}).get("challengesMetaData", []) or []
        for challenge in pool:
            for rarity, reward_id in enumerate(challenge.get("rewardItemId") or []):
                if reward_id:
                    entry = self.challenge_rewards.setdefault(reward_id, {"challenges": [],
                                                                          "rarity": 0})
                    if challenge.get("challengeId") not in entry["challenges"]:
                        entry["challenges"].append(challenge.get("challengeId"))
                    entry["rarity"] = max(entry["rarity"], rarity)
        if not pool:
            warn("content/title/challenges.json missing: challenge rewards by rarity only")
            for rarity in range(4):
                self.challenge_rewards["callengereward_%d" % rarity] = {"challenges": [],
                                                                        "rarity": rarity}

    def by_rarity(self, rarity):
        return [d for d in self.demons if d["rarity"] == rarity]

    def starters(self):
        """The lowest-id common demon of each clan: the demons a new player starts with."""
        picked = {}
        for d in self.demons:
            if d["rarity"] == 0 and d["clan"] not in picked:
                picked[d["clan"]] = d
        chosen = [picked[c] for c in sorted(picked)]
        return chosen or self.demons[:1]

    def demon_of_rarity(self, rarity, index):
        """A demon of the wanted rarity (or the nearest lower one), cycling by index."""
        for r in range(rarity, -1, -1):
            pool = self.by_rarity(r)
            if pool:
                return pool[index % len(pool)]
        return self.demons[index % len(self.demons)]


def add_minutes(date_text, minutes):
    """yyyyMMddHHmm plus minutes, without time zones (content dates are game-clock instants)."""
    value = datetime.datetime.strptime(date_text, "%Y%m%d%H%M")
    return (value + datetime.timedelta(minutes=minutes)).strftime("%Y%m%d%H%M")


class Builder:
    def __init__(self, roster):
        self.roster = roster
        self.catalog = {}
        self.store = []
        self.tables = []
        self.texts = {}

    # -- texts ---------------------------------------------------------------------------------

    def text(self, key, eng, esp):
        self.texts.setdefault(key, (eng, esp))
        return key

    # -- catalog -------------------------------------------------------------------------------

    def item(self, item_id, item_class, name, description, tags, bundle=None, consumable=None,
             stackable=False, custom=None):
        if item_id in self.catalog:
            return self.catalog[item_id]
        item = {"ItemId": item_id, "ItemClass": item_class, "CatalogVersion": CATALOG_VERSION,
                "DisplayName": name, "Description": description}
        item["Tags"] = tags
        if custom is not None:
            item["CustomData"] = json.dumps(custom, separators=(",", ":"), sort_keys=True)
        if consumable is not None:
            item["Consumable"] = consumable
        if bundle is not None:
            item["Bundle"] = bundle
        item.update({"IsStackable": stackable, "IsTradable": False, "IsLimitedEdition": False,
                     "InitialLimitedEditionCount": 0, "CanBecomeCharacter": False})
        self.catalog[item_id] = item
        return item

    def sell(self, item_id, prices, custom=None):
        """Adds a store entry; the catalog carries the same prices as the store."""
        entry = {"ItemId": item_id, "VirtualCurrencyPrices": dict(prices)}
        if custom is not None:
            entry["CustomData"] = custom
        entry["DisplayPosition"] = len(self.store)
        self.store.append(entry)
        self.catalog[item_id]["VirtualCurrencyPrices"] = dict(prices)

    @staticmethod
    def bundle(items=(), currencies=None, tables=()):
        bundle = {}
        if items:
            bundle["BundledItems"] = list(items)
        if tables:
            bundle["BundledResultTables"] = list(tables)
        if currencies:
            bundle["BundledVirtualCurrencies"] = dict(currencies)
        return bundle

    @staticmethod
    def expiring():
        return {"UsagePeriod": GRANT_LIFETIME_SECONDS}

    def demon_card_id(self, demon):
        return "demoncard_%d" % demon["id"]

    def demon_pack_id(self, demon):
        return "demonpack_%d" % demon["id"]

    def resource(self, code, amount):
        """A reward resource: "<code>_<size>_<amount>", a bundle of that amount of currency."""
        low, high = RESOURCE_SIZE_BOUNDS[code]
        size = 0 if amount < low else 1 if amount < high else 2
        item_id = "%s_%d_%d" % (code.lower(), size, amount)
        name = self.text("item_%s_name" % code.lower(), *(
            ("Gold", "Oro") if code == "GO" else ("Rubies", "Rubíes")))
        desc = self.text("item_%s_reward_desc" % code.lower(), *(
            ("A pouch of gold.", "Una bolsa de oro.") if code == "GO"
            else ("A handful of rubies.", "Un puñado de rubíes.")))
        self.item(item_id, "Resource", name, desc, ["resource", "reward", code.lower()],
                  bundle=self.bundle(currencies={code: amount}), consumable=self.expiring())
        return item_id

    # -- content -------------------------------------------------------------------------------

    def demons(self):
        card_desc = self.text("item_demoncard_desc", "One card of this demon.",
                              "Una carta de este demonio.")
        pack_desc = self.text("item_demonpack_desc", "A pack of cards of this demon.",
                              "Un paquete de cartas de este demonio.")
        for d in self.roster.demons:
            tags = ["demon", RARITY_NAMES[d["rarity"]], CLAN_NAMES.get(d["clan"], "none")]
            # Stackable with one use per card: one instance per demon whose remaining uses are
            # the card count, which is how the wallet reads a player's cards.
            self.item(self.demon_card_id(d), "DemonCard", d["name"], card_desc,
                      ["demoncard"] + tags, consumable={"UsageCount": 1}, stackable=True,
                      custom={"demonId": d["id"]})
        for d in self.roster.demons:
            count, _ = PACKS[d["rarity"]]
            self.item(self.demon_pack_id(d), "DemonPack", d["name"], pack_desc,
                      ["demonpack", RARITY_NAMES[d["rarity"]]],
                      bundle=self.bundle(items=[self.demon_card_id(d)] * count),
                      consumable=self.expiring(), custom={"demonId": d["id"], "cards": count})

    def drop_tables(self):
        present = []
        for rarity, name in enumerate(RARITY_NAMES):
            pool = self.roster.by_rarity(rarity)
            if pool:
                present.append(rarity)
                self.tables.append({"TableId": "cards_" + name, "Nodes": [
                    {"ResultItemType": "ItemId", "ResultItem": self.demon_card_id(d), "Weight": 1}
                    for d in pool]})
        for table_id, weights in PICK_TABLES:
            nodes = [{"ResultItemType": "TableId", "ResultItem": "cards_" + RARITY_NAMES[r],
                      "Weight": weights[r]} for r in present if weights[r] > 0]
            if not nodes:  # no demon of the table's rarities: fall back to any card
                nodes = [{"ResultItemType": "TableId", "ResultItem": "cards_" + RARITY_NAMES[r],
                          "Weight": 1} for r in present]
            self.tables.append({"TableId": table_id, "Nodes": nodes})
        self.pick_odds = {}
        for table in self.tables:
            total = sum(n["Weight"] for n in table["Nodes"])
            self.pick_odds[table["TableId"]] = [
                (n["ResultItem"].split("_", 1)[1], 100.0 * n["Weight"] / total)
                for n in table["Nodes"]]

    def odds_text(self, table_id):
        names_esp = {"common": "Común", "rare": "Raro", "epic": "Épico", "legendary": "Legendario"}
        parts_eng, parts_esp = [], []
        for rarity, percent in self.pick_odds[table_id]:
            shown = ("%g" % round(percent, 1))
            parts_eng.append("%s %s%%" % (rarity.capitalize(), shown))
            parts_esp.append("%s %s%%" % (names_esp[rarity], shown))
        return self.text("odds_" + table_id, "Card odds: " + ", ".join(parts_eng),
                         "Probabilidades: " + ", ".join(parts_esp))

    def chest(self, chest_type, size):
        gold, draws, _ = CHESTS[(chest_type, size)]
        kind = CHEST_KIND[chest_type]
        prefix = "dailychest" if chest_type == 0 else "chest"
        item_id = "%s_%d_%d" % (prefix, chest_type, size)
        if item_id in self.catalog:
            return item_id
        item_class = "DailyChest" if chest_type == 0 else "Chest"
        names = {"daily": ("Daily chest", "Cofre diario"), "grind": ("Hell chest", "Cofre infernal"),
                 "premium": ("Royal chest", "Cofre real")}
        size_esp = ["pequeño", "mediano", "grande"]
        eng, esp = names[kind]
        name = self.text("item_%s_name" % item_id,
                         "%s (%s)" % (eng, SIZE_NAMES[size]), "%s (%s)" % (esp, size_esp[size]))
        cards = sum(n for _, n in draws)
        desc = self.text("item_%s_desc" % item_id,
                         "%d demon cards and gold." % cards, "%d cartas de demonio y oro." % cards)
        odds = self.odds_text(draws[0][0])
        tables = [table for table, n in draws for _ in range(n)]
        self.item(item_id, item_class, name, desc + "|" + odds,
                  ["chest", kind, SIZE_NAMES[size]],
                  bundle=self.bundle(items=[self.resource("GO", gold)], tables=tables),
                  consumable=self.expiring(), custom={"chestType": chest_type, "size": size})
        return item_id

    def ftue_chest(self):
        # The tutorial's store card: a fixed chest (no random draw, the tutorial is scripted),
        # free in gold so a tutorial step can never fail on a balance.
        starters = self.roster.starters()
        extra = [d for d in self.roster.demons if d["rarity"] == 0 and d not in starters][:1]
        rare = self.roster.by_rarity(1)[:1]
        items = [self.demon_card_id(d) for d in extra for _ in range(2)]
        items += [self.demon_card_id(d) for d in rare]
        items.append(self.resource("GO", 300))
        name = self.text("item_ftue_0_0_name", "First chest", "Primer cofre")
        desc = self.text("item_ftue_0_0_desc", "Your first demon cards.",
                         "Tus primeras cartas de demonio.")
        self.item(FTUE_ITEM_ID, "Chest", name, desc, ["chest", "tutorial"],
                  bundle=self.bundle(items=items), consumable=self.expiring())
        self.sell(FTUE_ITEM_ID, [("GO", 0)])

    def starter_pack(self):
        # Never consumable: owning it is what stops a second grant.
        # Two cards each: the demons are unlocked and the first level-up is at hand.
        items = [self.demon_card_id(d) for d in self.roster.starters() for _ in range(2)]
        name = self.text("item_StarterPack_name", "Starter pack", "Paquete inicial")
        desc = self.text("item_StarterPack_desc", "Your first demons.", "Tus primeros demonios.")
        self.item(STARTER_PACK_ID, "CustomBundle", name, desc, ["gift", "starter"],
                  bundle=self.bundle(items=items))
        self.sell(STARTER_PACK_ID, [("SP", 1)])

    def daily_chests(self):
        # The daily chest is the first visible entry of its group; level bands pick its size.
        top = self.roster.max_level
        bands = [range(0, min(6, top + 1)), range(6, min(12, top + 1)), range(12, top + 1)]
        for size, band in enumerate(bands):
            if len(band) == 0:
                continue
            item_id = self.chest(0, size)
            self.sell(item_id, [("DR", 1)], {"group": "DailyChest", "filter_level": list(band)})
        reward_id = self.roster.daily_chest_reward_id
        if reward_id and reward_id not in self.catalog:
            raise SystemExit("globalConfig.dailyChestRewardId %r is not a daily chest id "
                             "(dailychest_0_<size>)" % reward_id)

    def chests_tab(self):
        for chest_type in (1, 2):
            for size in range(3):
                item_id = self.chest(chest_type, size)
                if item_id in self.roster.gate_rewards:
                    continue  # sold with its gate-reward price, see gate_rewards()
                self.sell(item_id, [CHESTS[(chest_type, size)][2]], {"group": "Chests"})

    def bags(self):
        for item_id, (code, amount, price) in BAGS.items():
            size = int(item_id.split("_")[1])
            eng_names = {"GO": ["Bag of gold", "Sack of gold", "Chest of gold"],
                         "RU": ["Pouch of rubies", "Bag of rubies", "Chest of rubies"]}
            esp_names = {"GO": ["Bolsa de oro", "Saco de oro", "Arca de oro"],
                         "RU": ["Bolsita de rubíes", "Bolsa de rubíes", "Arca de rubíes"]}
            name = self.text("item_%s_name" % item_id, eng_names[code][size], esp_names[code][size])
            # No amount in the text: the card shows the amount, and balance changes stay
            # out of the translated texts.
            desc = self.text("item_%s_desc" % item_id,
                             *(("Gold for your demons.", "Oro para tus demonios.") if code == "GO"
                               else ("Rubies to hurry your demons.",
                                     "Rubíes para apresurar a tus demonios.")))
            self.item(item_id, "Resource", name, desc, ["resource", "store", code.lower()],
                      bundle=self.bundle(currencies={code: amount}), consumable=self.expiring())
            self.sell(item_id, [price], {"group": "Resources" if code == "GO" else "Rubies"})

    def daily_deals(self):
        """Every demon's card and pack rotate through the deals: one of each per day.

        Both lists are split into equal ranges of the group's daily number (1..100); the packs
        are shifted by half the roster so a day never offers the card and the pack of one demon.
        """
        demons = self.roster.demons
        n = len(demons)

        def ranges(count):
            return [[i * 100 // count + 1, (i + 1) * 100 // count] for i in range(count)]

        card_ranges = ranges(n)
        order = sorted(demons, key=lambda d: (d["rarity"], d["id"]))
        for d, rng in zip(order, card_ranges):
            self.sell(self.demon_card_id(d), [CARD_PRICES[d["rarity"]]],
                      {"group": "DailyDeals", "filter_random": rng})
        shift = n // 2
        for i, rng in enumerate(card_ranges):
            d = order[(i + shift) % n]
            self.sell(self.demon_pack_id(d), [("RU", PACKS[d["rarity"]][1])],
                      {"group": "DailyDeals", "filter_random": rng})

    def special_offers(self):
        top = self.roster.max_level
        epoch = self.roster.epoch
        offers = [
            ("bundle_newcomer", ("Newcomer's offer", "Oferta de bienvenida"),
             [self.demon_pack_id(self.roster.demon_of_rarity(1, 0)), self.chest(2, 0),
              self.resource("RU", 200)], ("RM", 199),
             {"filter_level": list(range(0, min(5, top) + 1))}),
            ("bundle_veteran", ("Veteran's offer", "Oferta de veterano"),
             [self.demon_pack_id(self.roster.demon_of_rarity(2, 0)), self.chest(2, 1),
              self.resource("RU", 500)], ("RM", 999),
             {"filter_level": list(range(min(6, top), top + 1))}),
            ("bundle_launch", ("Launch offer", "Oferta de lanzamiento"),
             [self.demon_pack_id(self.roster.demon_of_rarity(3, 0)), self.chest(2, 1),
              self.resource("GO", 10000)], ("RM", 499),
             {"filter_dates": [epoch, add_minutes(epoch, 30 * 24 * 60)]}),
            ("bundle_goldrush", ("Gold rush", "Fiebre del oro"),
             [self.chest(1, 1), self.resource("GO", 4000)], ("RU", 80), {}),
        ]
        for item_id, (eng, esp), items, price, filters in offers:
            name = self.text("item_%s_name" % item_id, eng, esp)
            desc = self.text("item_%s_desc" % item_id, "A limited bundle.", "Un lote limitado.")
            self.item(item_id, "CustomBundle", name, desc, ["bundle", "offer"],
                      bundle=self.bundle(items=items), consumable=self.expiring())
            custom = {"group": "SpecialOffers"}
            custom.update(filters)
            self.sell(item_id, [price], custom)

    def trophy_road(self):
        """One milestone per player level; owning "trophyroad_<k>" is what marks it claimed."""
        name = self.text("item_trophyroad_name", "Trophy road reward", "Premio del camino de trofeos")
        desc = self.text("item_trophyroad_desc", "A reward for reaching a new level.",
                         "Un premio por alcanzar un nuevo nivel.")
        for level in range(1, self.roster.max_level + 1):
            items = [self.resource("GO", 200 * level)]
            if level % 2 == 0:
                items.append(self.chest(1, min(2, level // 6)))
            if level % 3 == 0:  # rare packs first, legendary from level 13 on
                items.append(self.demon_pack_id(
                    self.roster.demon_of_rarity(min(3, 1 + (level - 1) // 6), level // 3)))
            if level % 5 == 0:
                items.append(self.resource("RU", 10 * level))
            if level == self.roster.max_level:
                items.append(self.chest(2, 2))
            item_id = "trophyroad_%d" % level
            self.item(item_id, "TrophyRoad", name, desc, ["trophyroad", "reward"],
                      bundle=self.bundle(items=items), custom={"level": level})
            self.sell(item_id, [("TR", 1)], {"group": "TrophyRoad"})

    def challenge_rewards(self):
        # The challenge card shows the first bundled item: a resource or a demon card/pack.
        name = self.text("item_challengereward_name", "Challenge reward", "Premio de desafío")
        desc = self.text("item_challengereward_desc", "A reward for a completed challenge.",
                         "Un premio por un desafío completado.")
        for reward_id, info in sorted(self.roster.challenge_rewards.items()):
            if reward_id in self.catalog:
                continue  # an item of another kind; its store entry decides its price
            r = info["rarity"]
            items = [
                [self.resource("GO", 150)],
                [self.resource("GO", 300), self.chest(1, 0)],
                [self.resource("RU", 20), self.chest(1, 1)],
                [self.resource("RU", 50), self.chest(2, 0)],
            ][min(r, 3)]
            self.item(reward_id, "Challenge", name, desc, ["challenge", "reward",
                                                           RARITY_NAMES[min(r, 3)]],
                      bundle=self.bundle(items=items), consumable=self.expiring(),
                      custom={"rarity": r})
            self.sell(reward_id, [("DC", 1)], {"group": "Challenges"})

    def gate_rewards(self):
        """Gate rewards are bought with the gold code at price 0: gold is no entitlement coin,
        and a gate must stay claimable by a player who has spent all of it."""
        name = self.text("item_gatereward_name", "Gate reward", "Premio de la puerta")
        desc = self.text("item_gatereward_desc", "Spoils of a fallen city.",
                         "Botín de una ciudad caída.")
        for reward_id, info in sorted(self.roster.gate_rewards.items()):
            if reward_id not in self.catalog:
                # Every tier brings cards (a grind chest); a wiped-out gate adds rubies, and
                # from epic gates on a royal chest.
                g = min(info["rarity"], 3)
                t = min(max(info["tiers"]), 2)
                items = [self.resource("GO", [150, 300, 600, 1200][g] * (t + 1)),
                         self.chest(1, min(2, t + g // 2))]
                if t == 2:
                    items.append(self.resource("RU", 5 * (g + 1)))
                    if g >= 2:
                        items.append(self.chest(2, g - 2))
                self.item(reward_id, "CustomBundle", name, desc, ["gatereward", "reward"],
                          bundle=self.bundle(items=items), consumable=self.expiring(),
                          custom={"gates": info["gates"], "tier": t})
            prices = [("GO", 0)]
            if reward_id.startswith("chest_"):
                # Also a Chests tab item: its shop price stays first, the shown one.
                chest_type, size = (int(p) for p in reward_id.split("_")[1:3])
                prices = [CHESTS[(chest_type, size)][2], ("GO", 0)]
                if prices[0][0] == "GO":
                    raise SystemExit("gate reward %s is sold for gold; a gate reward must be "
                                     "free in gold" % reward_id)
                self.sell(reward_id, prices, {"group": "Chests"})
            else:
                self.sell(reward_id, prices)

    def collectables(self):
        name = self.text("item_airplane_name", "Airplane loot", "Botín del avión")
        desc = self.text("item_airplane_desc", "Loot from the airplanes you shot down.",
                         "Botín de los aviones derribados.")
        for tier in range(self.roster.airplane_tiers):
            code, per_hit = AIRPLANE_PRIZE[min(tier, 3)]
            for hits in range(1, AIRPLANES_PER_WAVE + 1):
                item_id = "airplane_%d_%d" % (tier, hits)
                # The explosion reads the first bundled item to pick its particles.
                self.item(item_id, "CustomBundle", name, desc, ["collectable", "airplane"],
                          bundle=self.bundle(items=[self.resource(code, per_hit * hits)]),
                          consumable=self.expiring(), custom={"tier": tier, "hits": hits})
                self.sell(item_id, [("FP", 1)], {"group": "RandomCollectable"})
        bname = self.text("item_floatingbarrel_name", "Floating barrel", "Barril flotante")
        bdesc = self.text("item_floatingbarrel_desc", "A barrel adrift on the map.",
                          "Un barril a la deriva en el mapa.")
        for tier, item_id in enumerate(FLOATING_BARRELS):
            code, per_hit = AIRPLANE_PRIZE[tier]
            self.item(item_id, "CustomBundle", bname, bdesc, ["collectable", "floatingbarrel"],
                      bundle=self.bundle(items=[self.resource(code, per_hit * 3)]),
                      consumable=self.expiring(), custom={"tier": tier})
            self.sell(item_id, [("FP", 1)], {"group": "RandomCollectable"})

    def build(self):
        self.drop_tables()
        self.demons()
        self.daily_chests()
        self.chests_tab()
        self.bags()
        self.special_offers()
        self.daily_deals()
        self.trophy_road()
        self.challenge_rewards()
        self.gate_rewards()
        self.collectables()
        self.starter_pack()
        self.ftue_chest()

    # -- currencies ----------------------------------------------------------------------------

    def currencies(self):
        r = self.roster
        wave_seconds = AIRPLANES_PER_WAVE * r.seconds_between_airplanes + r.min_wave_pause
        waves_per_day = math.ceil(86400 / max(1, wave_seconds))

        def vc(code, name, deposit, rate=0, cap=0):
            data = {"CurrencyCode": code, "DisplayName": name, "InitialDeposit": deposit}
            if rate:
                data["RechargeRate"] = rate
                data["RechargeMax"] = cap
            return data

        return {"VirtualCurrencies": [
            vc("GO", "Gold", 350),
            vc("RU", "Rubies", 100),
            # The backend tops mana up as fast as the game does locally (1 every 9 s, cap
            # 1000), so an inventory reload never takes back mana the player saw regenerate.
            vc("MA", "Mana", 1000, 86400 // 9, 1000),
            vc("DR", "Daily reward coin", 1, 1, 1),
            vc("DC", "Challenge reward coin", 3, 3, 3),
            vc("TR", "Trophy road coin", r.max_level),
            vc("SP", "Starter pack coin", 1),
            vc("FP", "Airplane prize coin", AIRPLANES_PER_WAVE, waves_per_day, AIRPLANES_PER_WAVE),
            vc("RM", "Real money (US cents)", 0),
        ]}


def dump(value, indent=0):
    """JSON one member per line, except objects and lists of scalars that fit on one line."""
    pad = "  " * indent
    if isinstance(value, (dict, list)) and all(
            not isinstance(v, (dict, list)) for v in (value.values() if isinstance(value, dict)
                                                      else value)):
        flat = json.dumps(value, ensure_ascii=False, separators=(", ", ": "))
        if len(flat) + len(pad) <= 96 or isinstance(value, list):
            return flat
    if isinstance(value, dict):
        if not value:
            return "{}"
        inner = ",\n".join("%s  %s: %s" % (pad, json.dumps(k), dump(v, indent + 1))
                           for k, v in value.items())
        return "{\n%s\n%s}" % (inner, pad)
    if isinstance(value, list):
        inner = ",\n".join("%s  %s" % (pad, dump(v, indent + 1)) for v in value)
        return "[\n%s\n%s]" % (inner, pad)
    return json.dumps(value, ensure_ascii=False)


ITEM_FIELDS = ["ItemId", "ItemClass", "CatalogVersion", "DisplayName", "Description",
               "VirtualCurrencyPrices", "Tags", "CustomData", "Consumable", "Bundle", "IsStackable",
               "IsTradable", "IsLimitedEdition", "InitialLimitedEditionCount", "CanBecomeCharacter"]


def ordered(record, fields):
    return {k: record[k] for k in fields if k in record}


def write(path, value):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(dump(value) + "\n")


def generate(content_dir, warn):
    title, manifest = read_title(content_dir)
    builder = Builder(Roster(title, manifest, warn))
    builder.build()
    economy = os.path.join(content_dir, "economy")
    write(os.path.join(economy, "currencies.json"), builder.currencies())
    write(os.path.join(economy, "catalog.json"),
          {"CatalogVersion": CATALOG_VERSION,
           "Catalog": [ordered(item, ITEM_FIELDS) for item in builder.catalog.values()]})
    write(os.path.join(economy, "stores", STORE_ID + ".json"),
          {"StoreId": STORE_ID, "CatalogVersion": CATALOG_VERSION, "Store": builder.store,
           "MarketingData": {"DisplayName": "store_title", "Description": "store_description",
                             "Metadata": {"tabs": ["DailyDeals", "SpecialOffers", "Chests",
                                                   "Rubies", "Resources"]}}})
    write(os.path.join(economy, "droptables.json"),
          {"CatalogVersion": CATALOG_VERSION, "Tables": builder.tables})
    write(os.path.join(economy, "statistics.json"), {"Statistics": [
        {"StatisticName": "score", "VersionChangeInterval": "Week", "AggregationMethod": "Last"},
        {"StatisticName": "scoreAllTime", "VersionChangeInterval": "Never",
         "AggregationMethod": "Last"},
    ]})
    builder.text("store_title", "Store", "Tienda")
    builder.text("store_description", "Chests, demons and offers.", "Cofres, demonios y ofertas.")
    write(os.path.join(economy, "localization.json"), {"items": [
        {"key": k, "eng": eng, "esp": esp} for k, (eng, esp) in sorted(builder.texts.items())]})


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--content", default=os.path.join(here, "..", "..", "content"))
    args = parser.parse_args(argv)
    generate(os.path.normpath(args.content), lambda m: print("warning: " + m, file=sys.stderr))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
