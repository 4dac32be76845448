#!/usr/bin/env python3
"""Writes the default title's game definitions (content/title/<key>.json, content/manifest.json).

    python3 tools/content/title_generate.py [--content DIR] [--balance]

One document per title-data key, in the exact form the game reads (every key of every record,
in the order the game writes them). Standard library only; the output is deterministic, so a
diff of the committed files shows exactly what a change of this script did.

Ids are final: demons 1..15, gates 1..32, techs 1..36, challenges 1..8. Other content (the
economy catalog) refers to them. --balance prints the estimated time each gate needs to fall to
the reference roster of its day (see docs/balancing.md).
"""

import argparse
import datetime
import json
import math
import os
import struct

EPOCH = "202601010000"
DATE_FIELDS = ["timeCreate", "timeOpen", "timeClose", "timeDestroy", "timeStart", "filter_dates"]

MAP_COLUMNS = 80  # columns 1..79 are reachable (A = 1)
MAP_ROWS = 40     # rows 0..39
LEVELS = 14       # demon levels 0..13

RARITIES = ["Common", "Rare", "Epic", "Legendary"]
CLANS = ["destroyer", "corruptor", "wanderer"]

# TechTargetType, TechApplicationMethod, DemonStatsType, GoHStatsType values.
DEMON_SELF, DEMONS_CORRUPTOR, DEMONS_WANDERER, DEMONS_DESTROYER, DEMON_ALL, GOH = 0, 1, 2, 3, 4, 10
CONSTANT, ADDITIVE, FACTOR = 0, 1, 2
DESTRUCTION_A, DESTRUCTION_B, CORRUPTION_A, CORRUPTION_B, CORRUPTION_C = 0, 1, 2, 3, 4
HEAT, CORRUPTION, CORRUPTION_LIMIT, MILITARY_A, MILITARY_B, CULTURE_A, CULTURE_B, CULTURE_C = range(8)
CLAN_TARGET = {0: DEMONS_DESTROYER, 1: DEMONS_CORRUPTOR, 2: DEMONS_WANDERER}

# ---------------------------------------------------------------------------------------------
# Global tuning

GOH_CORRUPTION_LIMIT = 300
GOH_STATS_MULTIPLIERS = [1.0, 0.1, 0.035]  # zone defence × (1 + 0.1 L + 0.035 L²)

LEVEL_CARDS = {
    0: [2, 4, 6, 10, 15, 20, 30, 45, 60, 80, 100, 130, 160, 0],
    1: [1, 2, 4, 6, 9, 13, 18, 25, 35, 45, 60, 80, 100, 0],
    2: [1, 1, 2, 3, 5, 7, 10, 14, 19, 25, 32, 40, 50, 0],
    3: [1, 1, 1, 2, 3, 4, 6, 8, 11, 15, 20, 25, 30, 0],
}
LEVEL_GOLD_COMMON = [50, 100, 200, 350, 600, 1000, 1600, 2500, 4000, 6000, 9000, 13000, 18000, 0]
LEVEL_GOLD_FACTOR = [1.0, 1.5, 2.2, 3.0]
LEVEL_XP_COMMON = [0, 5, 10, 18, 30, 45, 65, 90, 120, 160, 210, 270, 340, 420]
LEVEL_XP_FACTOR = [1.0, 1.5, 2.0, 3.0]


def global_config():
    def scaled(values, factor):
        return [int(round(v * factor / 10.0)) * 10 if v >= 100 else int(round(v * factor)) for v in values]

    costs = {}
    for kind, values in (("cardCost", None), ("currencyCost", LEVEL_GOLD_COMMON), ("xpReward", LEVEL_XP_COMMON)):
        for rarity, name in enumerate(RARITIES):
            if kind == "cardCost":
                costs[kind + name] = LEVEL_CARDS[rarity]
            elif kind == "currencyCost":
                costs[kind + name] = scaled(values, LEVEL_GOLD_FACTOR[rarity])
            else:
                costs[kind + name] = scaled(values, LEVEL_XP_FACTOR[rarity])
    costs["currencyType"] = 2
    return {
        "minPlayfabVersionAllowed": 1,
        "currentPlayfabVersion": 1,
        "playFabVersionUnderMaintenance": 0,
        "GoHCorruptionLimit": GOH_CORRUPTION_LIMIT,
        "demonLevelCosts": costs,
        "playerXPTiers": [10, 20, 40, 70, 110, 160, 260, 380, 550, 900, 1500, 2200, 3000, 4000, 5000, 6200, 7500],
        "floatingBarrels": {"frequencyRange": [120, 300], "secondsBetweenAirplanes": 3,
                            "segmentsByLevel": [4, 8, 12, 18]},
        "mapParticles": {"delayBetweenParticles": [0.5, 2.0], "delayBetweenTurns": 5.0, "particlesPerTurn": 6},
        "dailyChestRewardId": "dailychest_0_0",
        "challengeRarityWeights": [60, 25, 10, 5],
        "timeFrames": [30, 120, 480, 1440],
        "multipliersByFrame": [1.0, 0.5, 0.25, 0.1],
        "gohStatsMultipliers": GOH_STATS_MULTIPLIERS,
    }


# ---------------------------------------------------------------------------------------------
# Demons: ids 1..15. Commons 1-6 (two per clan), rares 7-9, epics 10-12, legendaries 13-15.
# (id, rarity, clan, destructionA at level 0, corruptionA at level 0, English, Spanish names,
#  English, Spanish descriptions)

DEMONS = [
    (1, 0, 0, 3, 1, "Gorrath", "Gorrath", "A brute that smashes walls with its bare horns.",
     "Un bruto que derriba murallas con los cuernos."),
    (2, 0, 1, 1, 3, "Vessa", "Vessa", "Her whispers rot the courage of a city.",
     "Sus susurros pudren el valor de una ciudad."),
    (3, 0, 2, 2, 2, "Murk", "Murk", "A drifting shade that is never where you look.",
     "Una sombra errante que nunca está donde miras."),
    (4, 0, 0, 4, 0, "Krag", "Krag", "Burns everything, corrupts nothing.",
     "Lo quema todo y no corrompe nada."),
    (5, 0, 1, 0, 4, "Lilith's Imp", "Diablillo de Lilith", "Too small to break a door, cruel enough to open it.",
     "Demasiado pequeño para romper una puerta, lo bastante cruel para abrirla."),
    (6, 0, 2, 2, 2, "Wisp of Ash", "Fuego fatuo de ceniza", "Ashes follow it from town to town.",
     "La ceniza lo sigue de pueblo en pueblo."),
    (7, 1, 0, 3, 1, "Baal the Breaker", "Baal el Quebrantador", "Its hammer has flattened a hundred gates.",
     "Su martillo ha aplastado cien puertas."),
    (8, 1, 1, 1, 3, "Morwen", "Morwen", "A plague-witch who brews despair.",
     "Una bruja de la peste que destila desesperación."),
    (9, 1, 2, 2, 2, "The Pale Rider", "El Jinete Pálido", "Rides between the worlds on a horse of smoke.",
     "Cabalga entre los mundos en un caballo de humo."),
    (10, 2, 0, 3, 1, "Azgaroth", "Azgaroth", "A war-lord of the ninth circle.",
     "Un señor de la guerra del noveno círculo."),
    (11, 2, 1, 1, 3, "Nyx the Hollow", "Nyx la Vacía", "She empties souls as others empty cups.",
     "Vacía almas como otros vacían copas."),
    (12, 2, 2, 2, 2, "Vagrant King", "Rey Errante", "Wanders the burning roads, crowned in cinders.",
     "Vaga por los caminos en llamas, coronado de brasas."),
    (13, 3, 0, 3, 1, "Molochar", "Molochar", "The furnace that walks. Cities melt before it.",
     "El horno que camina. Las ciudades se funden a su paso."),
    (14, 3, 1, 1, 3, "Belphira", "Belphira", "Queen of rot; her court is the grave.",
     "Reina de la podredumbre; su corte es la tumba."),
    (15, 3, 2, 2, 2, "The Eclipse", "El Eclipse", "Where it passes, the sun does not rise again.",
     "Por donde pasa, el sol no vuelve a salir."),
]

RARITY_POWER = [1.0, 1.5, 2.2, 3.2]
LEVEL_GROWTH = 1.2  # combat values grow by 20 % per level: level 13 hits 10.7× as hard as level 0


def stat_by_level(base, rarity):
    return [int(round(base * RARITY_POWER[rarity] * LEVEL_GROWTH ** level)) for level in range(LEVELS)]


def demon_tree(rarity, clan):
    """Three tiers of the clan's techs; epic and legendary demons get the clan's gate capstone."""
    first = 1 + clan * 6
    tiers = [[first, first + 1], [first + 2, first + 3, 19 + clan * 2], [first + 4, first + 5]]
    if rarity >= 2:
        tiers[2].append(20 + clan * 2)
    return {"tiers": [{"techIds": tier} for tier in tiers]}


def demons():
    records = []
    for demon_id, rarity, clan, dest, corr, *_ in DEMONS:
        power = RARITY_POWER[rarity]
        records.append({
            "id": demon_id,
            "name": "demon_%d_name" % demon_id,
            "description": "demon_%d_desc" % demon_id,
            "rarity": rarity,
            "clanId": clan,
            "metaTechTree": demon_tree(rarity, clan),
            "destructionA": stat_by_level(dest, rarity),
            "destructionB": stat_by_level(1, rarity),
            "corruptionA": stat_by_level(corr, rarity),
            "corruptionB": stat_by_level(1, rarity),
            "corruptionC": stat_by_level(1 if clan == 1 else 0.5, rarity),
            "timeFrames": [30, 120, 480, 1440],
            "multipliersByFrame": [1.0, 0.5, 0.25, 0.1],
            "accelerateCost": [int(round(10 * power * 1.1 ** level)) for level in range(LEVELS)],
            "goldReward": [round(0.5 * power * 1.25 ** level, 2) for level in range(LEVELS)],
            "heatDamage": [int(round(40 * (1 + 0.25 * rarity) * 1.12 ** level)) for level in range(LEVELS)],
            "lifeTimes": [int(60 + 15 * level + 30 * rarity) for level in range(LEVELS)],
        })
    return records


# ---------------------------------------------------------------------------------------------
# Techs: 1..18 the clans' demon techs (six per clan: two per tier), 19..24 the clans' tree techs
# that strike the gate, 25..36 gate techs unlocked by heat.
#   (name, spanish name, description, spanish description, ownedBySource, [effects])
#   effect: (targetType, applicationMethod, stat, baseValue, frequency, duration)
# A factor grows by multiplication every (frequency + 1) turns, so factors get long periods.

TIER_COST = {1: 30, 2: 80, 3: 200}


def clan_techs(clan):
    target = CLAN_TARGET[clan]
    if clan == 0:
        return [
            ("Bloodlust", "Sed de sangre", "Destruction A +1, growing by 1 every 30 turns, for 2 hours.",
             "Destrucción A +1, que crece 1 cada 30 turnos, durante 2 horas.", True,
             [(DEMON_SELF, ADDITIVE, DESTRUCTION_A, 1.0, 29, 120)]),
            ("Shatter", "Quebrar", "Destruction A ×1.2, growing ×1.2 every hour, for 3 hours.",
             "Destrucción A ×1,2, que crece ×1,2 cada hora, durante 3 horas.", True,
             [(DEMON_SELF, FACTOR, DESTRUCTION_A, 1.2, 59, 180)]),
            ("War Cry", "Grito de guerra", "Every destroyer in the gate: destruction A +2, growing by 2 every hour.",
             "Todos los destructores de la puerta: destrucción A +2, que crece 2 cada hora.", True,
             [(target, ADDITIVE, DESTRUCTION_A, 2.0, 59, 180)]),
            ("Rampage", "Arrasar", "Destruction A +3 and corruption A +1 for 3 hours.",
             "Destrucción A +3 y corrupción A +1 durante 3 horas.", True,
             [(DEMON_SELF, ADDITIVE, DESTRUCTION_A, 3.0, 179, 180), (DEMON_SELF, ADDITIVE, CORRUPTION_A, 1.0, 179, 180)]),
            ("Annihilate", "Aniquilar", "Destruction A ×1.5, growing ×1.5 every 2 hours, for 4 hours.",
             "Destrucción A ×1,5, que crece ×1,5 cada 2 horas, durante 4 horas.", True,
             [(DEMON_SELF, FACTOR, DESTRUCTION_A, 1.5, 119, 240)]),
            ("Carnage", "Carnicería", "Every demon in the gate: destruction A +3, growing by 3 every hour.",
             "Todos los demonios de la puerta: destrucción A +3, que crece 3 cada hora.", True,
             [(DEMON_ALL, ADDITIVE, DESTRUCTION_A, 3.0, 59, 240)]),
        ]
    if clan == 1:
        return [
            ("Taint", "Mancilla", "Corruption A +1, growing by 1 every 30 turns, for 2 hours.",
             "Corrupción A +1, que crece 1 cada 30 turnos, durante 2 horas.", True,
             [(DEMON_SELF, ADDITIVE, CORRUPTION_A, 1.0, 29, 120)]),
            ("Fester", "Supurar", "Corruption A ×1.2, growing ×1.2 every hour, for 3 hours.",
             "Corrupción A ×1,2, que crece ×1,2 cada hora, durante 3 horas.", True,
             [(DEMON_SELF, FACTOR, CORRUPTION_A, 1.2, 59, 180)]),
            ("Contagion", "Contagio", "Every corruptor in the gate: corruption A +2, growing by 2 every hour.",
             "Todos los corruptores de la puerta: corrupción A +2, que crece 2 cada hora.", True,
             [(target, ADDITIVE, CORRUPTION_A, 2.0, 59, 180)]),
            ("Black Mass", "Misa negra", "Corruption A +3 and corruption B +2 for 3 hours.",
             "Corrupción A +3 y corrupción B +2 durante 3 horas.", True,
             [(DEMON_SELF, ADDITIVE, CORRUPTION_A, 3.0, 179, 180), (DEMON_SELF, ADDITIVE, CORRUPTION_B, 2.0, 179, 180)]),
            ("Rot", "Podredumbre", "Corruption A ×1.5, growing ×1.5 every 2 hours, for 4 hours.",
             "Corrupción A ×1,5, que crece ×1,5 cada 2 horas, durante 4 horas.", True,
             [(DEMON_SELF, FACTOR, CORRUPTION_A, 1.5, 119, 240)]),
            ("Dark Communion", "Comunión oscura", "Every demon in the gate: corruption A +2, growing by 2 every hour.",
             "Todos los demonios de la puerta: corrupción A +2, que crece 2 cada hora.", True,
             [(DEMON_ALL, ADDITIVE, CORRUPTION_A, 2.0, 59, 240)]),
        ]
    return [
        ("Haunt", "Acechar", "Destruction A +1 and corruption A +1 for 2 hours.",
         "Destrucción A +1 y corrupción A +1 durante 2 horas.", True,
         [(DEMON_SELF, ADDITIVE, DESTRUCTION_A, 1.0, 119, 120), (DEMON_SELF, ADDITIVE, CORRUPTION_A, 1.0, 119, 120)]),
        ("Stalk", "Rondar", "Destruction A set to 6 for one hour: a boost for the young.",
         "Destrucción A fijada en 6 durante una hora: un impulso para los jóvenes.", True,
         [(DEMON_SELF, CONSTANT, DESTRUCTION_A, 6.0, 0, 60)]),
        ("Wanderlust", "Ansia errante", "Every wanderer in the gate: destruction A +1 and corruption A +1 every hour.",
         "Todos los errantes de la puerta: destrucción A +1 y corrupción A +1 cada hora.", True,
         [(target, ADDITIVE, DESTRUCTION_A, 1.0, 59, 180), (target, ADDITIVE, CORRUPTION_A, 1.0, 59, 180)]),
        ("Mirage", "Espejismo", "Destruction A and corruption A ×1.25 for 3 hours.",
         "Destrucción A y corrupción A ×1,25 durante 3 horas.", True,
         [(DEMON_SELF, FACTOR, DESTRUCTION_A, 1.25, 179, 180), (DEMON_SELF, FACTOR, CORRUPTION_A, 1.25, 179, 180)]),
        ("Pilgrimage", "Peregrinación", "Destruction A +2 and corruption A +2, growing every 2 hours, for 4 hours.",
         "Destrucción A +2 y corrupción A +2, que crecen cada 2 horas, durante 4 horas.", True,
         [(DEMON_SELF, ADDITIVE, DESTRUCTION_A, 2.0, 119, 240), (DEMON_SELF, ADDITIVE, CORRUPTION_A, 2.0, 119, 240)]),
        ("Exodus", "Éxodo", "Every demon in the gate: destruction A ×1.2 for 4 hours.",
         "Todos los demonios de la puerta: destrucción A ×1,2 durante 4 horas.", True,
         [(DEMON_ALL, FACTOR, DESTRUCTION_A, 1.2, 239, 240)]),
    ]


TREE_GATE_TECHS = [  # ids 19..24: clan 0 (19, 20), clan 1 (21, 22), clan 2 (23, 24)
    ("Sunder", "Hender", "The gate's zones lose all military A for 30 turns.",
     "Las zonas de la puerta pierden toda su militar A durante 30 turnos.", False,
     [(GOH, CONSTANT, MILITARY_A, 0.0, 0, 30)]),
    ("Quake", "Terremoto", "The gate's zones keep half their military A for 2 hours.",
     "Las zonas de la puerta conservan la mitad de su militar A durante 2 horas.", False,
     [(GOH, FACTOR, MILITARY_A, 0.5, 1439, 120)]),
    ("Blight", "Plaga", "The gate gains 3 corruption more every turn for an hour.",
     "La puerta gana 3 de corrupción más cada turno durante una hora.", False,
     [(GOH, ADDITIVE, CORRUPTION, 3.0, 0, 60)]),
    ("Pandemic", "Pandemia", "The gate's corruption cap doubles for 4 hours.",
     "El límite de corrupción de la puerta se duplica durante 4 horas.", False,
     [(GOH, FACTOR, CORRUPTION_LIMIT, 2.0, 1439, 240)]),
    ("Whisper", "Susurro", "The gate's zones lose all culture A for 30 turns.",
     "Las zonas de la puerta pierden toda su cultura A durante 30 turnos.", False,
     [(GOH, CONSTANT, CULTURE_A, 0.0, 0, 30)]),
    ("Eclipse", "Eclipse", "The gate's zones keep half their culture A and military A for 2 hours.",
     "Las zonas de la puerta conservan la mitad de su cultura A y militar A durante 2 horas.", False,
     [(GOH, FACTOR, CULTURE_A, 0.5, 1439, 120), (GOH, FACTOR, MILITARY_A, 0.5, 1439, 120)]),
]

GATE_TECHS = [  # ids 25..36; heat unlocks a gate's three in order; they last while it is open
    ("Panic", "Pánico", "Military A of every zone −1, and −1 more every hour.",
     "Militar A de cada zona −1, y −1 más cada hora.", [(GOH, ADDITIVE, MILITARY_A, -1.0, 59, 0)]),
    ("Despair", "Desesperación", "Culture A of every zone −1, and −1 more every hour.",
     "Cultura A de cada zona −1, y −1 más cada hora.", [(GOH, ADDITIVE, CULTURE_A, -1.0, 59, 0)]),
    ("Plague Wind", "Viento de peste", "Corruption +5, growing by 5 every turn, for 2 hours.",
     "Corrupción +5, que crece 5 cada turno, durante 2 horas.", [(GOH, ADDITIVE, CORRUPTION, 5.0, 0, 120)]),
    ("Rift", "Grieta", "Corruption cap ×1.5.", "Límite de corrupción ×1,5.",
     [(GOH, FACTOR, CORRUPTION_LIMIT, 1.5, 1439, 0)]),
    ("Collapse", "Derrumbe", "Military A of every zone falls to 0 for an hour.",
     "La militar A de cada zona cae a 0 durante una hora.", [(GOH, CONSTANT, MILITARY_A, 0.0, 0, 60)]),
    ("Silence", "Silencio", "Culture A of every zone falls to 0 for an hour.",
     "La cultura A de cada zona cae a 0 durante una hora.", [(GOH, CONSTANT, CULTURE_A, 0.0, 0, 60)]),
    ("Terror", "Terror", "Military A of every zone ×0.8, and ×0.8 again every 4 hours.",
     "Militar A de cada zona ×0,8, y ×0,8 de nuevo cada 4 horas.", [(GOH, FACTOR, MILITARY_A, 0.8, 239, 0)]),
    ("Decay", "Decadencia", "Culture A of every zone ×0.8, and ×0.8 again every 4 hours.",
     "Cultura A de cada zona ×0,8, y ×0,8 de nuevo cada 4 horas.", [(GOH, FACTOR, CULTURE_A, 0.8, 239, 0)]),
    ("Inferno", "Infierno", "Heat +5 every turn for an hour.", "Calor +5 cada turno durante una hora.",
     [(GOH, ADDITIVE, HEAT, 5.0, 9, 60)]),
    ("Madness", "Locura", "Corruption +2 every turn while the gate is open.",
     "Corrupción +2 cada turno mientras la puerta esté abierta.", [(GOH, ADDITIVE, CORRUPTION, 2.0, 0, 0)]),
    ("Breach", "Brecha", "Military A −2 and culture A −2 of every zone, growing every 2 hours.",
     "Militar A −2 y cultura A −2 de cada zona, que crecen cada 2 horas.",
     [(GOH, ADDITIVE, MILITARY_A, -2.0, 119, 0), (GOH, ADDITIVE, CULTURE_A, -2.0, 119, 0)]),
    ("Wither", "Marchitar", "Culture B and C of every zone −2: the cities forget their gods.",
     "Cultura B y C de cada zona −2: las ciudades olvidan a sus dioses.",
     [(GOH, ADDITIVE, CULTURE_B, -2.0, 119, 0), (GOH, ADDITIVE, CULTURE_C, -2.0, 119, 0)]),
]

# The three gate techs of a gate, by rarity: weaker gates get the gentler set.
GATE_TECH_SETS = {0: [25, 26, 27], 1: [29, 30, 28], 2: [31, 32, 35], 3: [33, 34, 36]}


def tech_record(tech_id, cost, definition):
    name, _, _, _, owned, effects = definition
    return {
        "techID": tech_id,
        "techCost": cost,
        "techEffects": [{
            "effectId": tech_id * 10 + k,
            "techCost": cost,
            "targetType": target,
            "applicationMethod": method,
            "effectFrequency": frequency,
            "durationInTurns": duration,
            "baseEffectValue": float(value),
            "techEffectType": stat,
        } for k, (target, method, stat, value, frequency, duration) in enumerate(effects)],
        "ownedBySource": owned,
        "description": "tech_%d_desc" % tech_id,
        "name": "tech_%d_name" % tech_id,
    }


def all_tech_definitions():
    """(id, mana cost, definition) of every tech in id order."""
    definitions = []
    for clan in range(3):
        for k, definition in enumerate(clan_techs(clan)):
            definitions.append((1 + clan * 6 + k, TIER_COST[1 + k // 2], definition))
    for k, definition in enumerate(TREE_GATE_TECHS):
        definitions.append((19 + k, TIER_COST[2 + k % 2], definition))
    for k, (name, name_es, desc, desc_es, effects) in enumerate(GATE_TECHS):
        definitions.append((25 + k, 0, (name, name_es, desc, desc_es, False, effects)))
    return definitions


def techs():
    return [tech_record(tech_id, cost, definition) for tech_id, cost, definition in all_tech_definitions()]


# ---------------------------------------------------------------------------------------------
# Zones: 30 towns on a 6 × 5 grid of blocks (13 columns × 8 rows each). The two western block
# columns are the frontier, the middle two the cities, the eastern two the capitals.

ZONE_NAMES = [
    "Ashvale", "Brimford", "Cinderhollow", "Duskmere", "Emberwick", "Fellmoor", "Gloomwater", "Hollowell",
    "Ironreach", "Jadecliff", "Kingsbarrow", "Lowmarsh", "Mirewood", "Northgate", "Oakenshade", "Pyrehaven",
    "Quillmoor", "Ravenholt", "Saltmarsh", "Thornbury", "Umberfield", "Vexhall", "Wyrmrest", "Yarrowdale",
    "Zephyrcross", "Amberley", "Blackwater", "Coldharbour", "Dunmore", "Everfrost",
]

# region: (population, military A, culture A)
REGION_STATS = {0: (2_500_000, 14, 14), 1: (4_500_000, 22, 22), 2: (9_000_000, 32, 32)}


def column_letters(column):
    """1 → A, 26 → Z, 27 → AA."""
    letters = ""
    while column > 0:
        column, rest = divmod(column - 1, 26)
        letters = chr(65 + rest) + letters
    return letters


def cell(column, row):
    return "%s%d" % (column_letters(column), row)


def zones():
    records = []
    for index, name in enumerate(ZONE_NAMES):
        block_x, block_y = index // 5, index % 5
        region = block_x // 2
        x0, y0 = 1 + 13 * block_x, 8 * block_y
        width, height = 7 + (index * 3) % 4, 4 + (index * 5) % 3
        left, top = x0 + 1 + index % 2, y0 + 1
        squares = "%s:%s" % (cell(left, top), cell(left + width - 1, top + height - 1))
        if index % 3 == 0:  # a suburb below the town
            squares += ",%s:%s" % (cell(left + 2, top + height), cell(left + 3, top + height))
        elif index % 3 == 1:  # a lone tower
            squares += ",%s" % cell(left + width + 1, top)
        population, military, culture = REGION_STATS[region]
        spread = 1.0 + 0.05 * ((index * 7) % 5 - 2)  # ±10 % between towns of one region
        records.append({
            "id": name.lower(),
            "squares": squares,
            "population": int(round(population * spread, -3)),
            "cultureA": culture + (index % 3) - 1,
            "cultureB": 2 + region,
            "cultureC": 1 + region,
            "militaryA": military + ((index + 1) % 3) - 1,
            "militaryB": 3 + region,
        })
    return records


def zone_region(zone_index):
    return (zone_index // 5) // 2


# ---------------------------------------------------------------------------------------------
# Gates: one opens every day at the epoch's hour, from the epoch on, for 32 days.

GATE_RARITIES = [0, 0, 1, 0, 1, 0, 2,  1, 0, 2, 1, 0, 1, 3,  2, 1, 0, 2, 1, 3, 0,
                 1, 2, 1, 3, 2, 0, 1,  2, 3, 1, 2]
OPEN_HOURS = {0: 48, 1: 48, 2: 60, 3: 72}
WAVES = {0: 2, 1: 3, 2: 3, 3: 4}
WAVE_SPACING_HOURS = 8
CREATE_LEAD_HOURS = 12
DESTROY_LAG_HOURS = 12
CORRUPTION_MULTIPLIER = {0: 1.0, 1: 1.25, 2: 1.5, 3: 2.0}
REGIONS_BY_RARITY = {0: [0], 1: [1, 0], 2: [1, 2], 3: [2, 1]}
SLOT_RANGES = {0: (0, 13), 1: (0, 13), 2: (2, 13), 3: (4, 13)}

GATE_KINDS = [("Rift", "Grieta"), ("Maw", "Fauces"), ("Breach", "Brecha"), ("Pit", "Foso"),
              ("Abyss", "Abismo"), ("Gate", "Puerta"), ("Chasm", "Sima"), ("Vortex", "Vórtice")]


def parse_date(text):
    return datetime.datetime.strptime(text, "%Y%m%d%H%M")


def date_text(value):
    return value.strftime("%Y%m%d%H%M")


def plan_gates():
    """Schedule and zones of every gate. Gates visible at the same time never share a zone, so
    the map never draws two gates on one town."""
    epoch = parse_date(EPOCH)
    plans = []
    last_used = {index: -1 for index in range(len(ZONE_NAMES))}
    for k, rarity in enumerate(GATE_RARITIES):
        opens = epoch + datetime.timedelta(hours=24 * k)
        closes = opens + datetime.timedelta(hours=OPEN_HOURS[rarity])
        creates = max(epoch, opens - datetime.timedelta(hours=CREATE_LEAD_HOURS))
        destroys = closes + datetime.timedelta(hours=DESTROY_LAG_HOURS)
        busy = set()
        for other in plans:
            if other["create"] < destroys and creates < other["destroy"]:
                busy.update(other["zones"])
        chosen = []
        for region in REGIONS_BY_RARITY[rarity]:
            free = [z for z in range(len(ZONE_NAMES)) if zone_region(z) == region and z not in busy]
            free.sort(key=lambda z: (last_used[z], z))
            chosen += free[:WAVES[rarity] - len(chosen)]
            if len(chosen) == WAVES[rarity]:
                break
        assert len(chosen) == WAVES[rarity], "gate %d: no free zones" % (k + 1)
        for z in chosen:
            last_used[z] = k
        plans.append({"id": k + 1, "rarity": rarity, "create": creates, "open": opens, "close": closes,
                      "destroy": destroys, "zones": chosen})
    return plans


def gates():
    records = []
    for plan in plan_gates():
        gate_id, rarity = plan["id"], plan["rarity"]
        zone_ids = [ZONE_NAMES[z].lower() for z in plan["zones"]]
        waves = [{"zones": zone_ids[:i + 1],
                  "timeStart": date_text(plan["open"] + datetime.timedelta(hours=WAVE_SPACING_HOURS * i))}
                 for i in range(len(zone_ids))]
        low, high = SLOT_RANGES[rarity]
        records.append({
            "id": gate_id,
            "name": "goh_%d_name" % gate_id,
            "eventDescription": "goh_event_%d" % rarity,
            "zonesDescription": "goh_%d_zones" % gate_id,
            "rarity": rarity,
            "zones": zone_ids,
            "timeCreate": date_text(plan["create"]),
            "timeOpen": date_text(plan["open"]),
            "timeClose": date_text(plan["close"]),
            "timeDestroy": date_text(plan["destroy"]),
            "slots": [{"minDemonLevel": low, "maxDemonLevel": high, "bannedDemonIds": []} for _ in range(3)],
            "waves": waves,
            "corruptionLimitMultiplier": CORRUPTION_MULTIPLIER[rarity],
            "startingCorruption": 0,
            "startingHeat": 0,
            "heatCap": 1000,
            "rewards": ["gohreward_%d_%d" % (rarity, tier) for tier in range(3)],
            "techIds": GATE_TECH_SETS[rarity],
        })
    return records


# ---------------------------------------------------------------------------------------------
# Challenges. Reward items are shared by rarity: "callengereward_<rarity>".

CHALLENGES = [
    # (id, type, demonId, clanId, timeLimit, quantity by rarity, English title/desc, Spanish title/desc)
    (1, 0, -1, -1, -1, [1_000_000, 2_500_000, 6_000_000, 15_000_000],
     "Harvest", "Kill _Q_ people.", "Cosecha", "Mata a _Q_ personas."),
    (2, 0, -1, 0, -1, [500_000, 1_200_000, 3_000_000, 8_000_000],
     "Ruin", "Kill _Q_ people with _C_ demons.", "Ruina", "Mata a _Q_ personas con demonios _C_."),
    (3, 0, -1, 1, -1, [500_000, 1_200_000, 3_000_000, 8_000_000],
     "Blight", "Kill _Q_ people with _C_ demons.", "Plaga", "Mata a _Q_ personas con demonios _C_."),
    (4, 0, -1, 2, 720, [400_000, 1_000_000, 2_500_000, 6_000_000],
     "Wanderers' Toll", "Kill _Q_ people with _C_ demons within _T_.",
     "Peaje errante", "Mata a _Q_ personas con demonios _C_ en menos de _T_."),
    (5, 1, -1, -1, -1, [3, 5, 8, 12],
     "Summoner", "Summon _Q_ demons.", "Invocador", "Invoca _Q_ demonios."),
    (6, 1, 1, -1, -1, [2, 3, 5, 8],
     "Old Friend", "Summon _D_ _Q_ times.", "Viejo amigo", "Invoca a _D_ _Q_ veces."),
    (7, 1, -1, 1, 480, [2, 3, 4, 6],
     "Plague Call", "Summon _Q_ _C_ demons within _T_.", "Llamada de la peste",
     "Invoca _Q_ demonios _C_ en menos de _T_."),
    (8, 0, -1, -1, 240, [300_000, 800_000, 2_000_000, 5_000_000],
     "Blitz", "Kill _Q_ people within _T_.", "Relámpago", "Mata a _Q_ personas en menos de _T_."),
]
CHALLENGE_XP = [10, 25, 60, 150]


def challenges():
    return {"challengesMetaData": [{
        "challengeId": cid,
        "challengeType": ctype,
        "title": "challenge_%d_title" % cid,
        "description": "challenge_%d_desc" % cid,
        "quantity": quantity,
        "expReward": CHALLENGE_XP,
        "rewardItemId": ["callengereward_%d" % rarity for rarity in range(4)],
        "demonId": demon,
        "clanId": clan,
        "gohId": -1,
        "timeLimit": limit,
    } for cid, ctype, demon, clan, limit, quantity, *_ in CHALLENGES]}


# ---------------------------------------------------------------------------------------------
# Texts. "localization": words the screens show; "localization_2": demons; "localization_3":
# gates; "localization_4": techs and challenges; "localization_5": the economy's item texts,
# copied from content/economy/localization.json when it exists.

UI_TEXTS = [
    ("empty", "", ""),
    ("Common", "Common", "Común"), ("Rare", "Rare", "Raro"), ("Epic", "Epic", "Épico"),
    ("Legendary", "Legendary", "Legendario"),
    ("destroyer", "destroyer", "destructor"), ("corruptor", "corruptor", "corruptor"),
    ("wanderer", "wanderer", "errante"),
    ("word_claimReward", "Claim reward", "Reclamar premio"),
    ("word_nextReward", "Next reward", "Próximo premio"),
    ("word_noReward", "No reward", "Sin premio"),
    ("word_rewardClaimed", "Reward claimed", "Premio reclamado"),
    ("word_later", "Later", "Más tarde"),
    ("word_no", "No", "No"),
    ("msg_procAdquisition", "Processing acquisition...", "Procesando adquisición..."),
    ("msg_procPurchase", "Processing purchase...", "Procesando compra..."),
    ("msg_errorUpgradeDemon", "This demon cannot be upgraded right now.", "Este demonio no se puede mejorar ahora."),
    ("msg_speedUpDemon", "Speed up this demon for {0} rubies?", "¿Acelerar este demonio por {0} rubíes?"),
    ("msg_errorLoggedOtherDevice", "Your account was opened on another device.",
     "Tu cuenta se abrió en otro dispositivo."),
    ("msg_recoverMail", "We sent you an e-mail to recover your account.",
     "Te enviamos un correo para recuperar tu cuenta."),
    ("goh_level", "Level {0}", "Nivel {0}"),
    ("goh_locationCounters", "Counters of {0}", "Contadores de {0}"),
    ("goh_defensePower", "Defences of {0}", "Defensas de {0}"),
    ("goh_playerSkills", "{0} SKILLS", "HABILIDADES DE {0}"),
    ("goh_noMana", "Not enough mana.", "No tienes suficiente maná."),
    ("GoHButton_closed", "Closed", "Cerrada"),
    ("GoHButton_remaining", "Closes in {0}", "Cierra en {0}"),
    ("GoHButton_starts", "Opens in {0}", "Abre en {0}"),
    ("store_newDealsIn", "New deals in {0}", "Nuevas ofertas en {0}"),
    ("store_dealsNow", "New deals now!", "¡Nuevas ofertas ya!"),
    ("warning_updateTitle", "Update", "Actualización"),
    ("warning_updateRequired", "A new version is required to keep playing.",
     "Se necesita una versión nueva para seguir jugando."),
    ("warning_updateSuggested", "A new version is available. Update now?",
     "Hay una versión nueva disponible. ¿Actualizar ahora?"),
    ("warning_updateButton", "Update", "Actualizar"),
    ("warning_noButton", "Not now", "Ahora no"),
    ("warning_onMaintenanceTitle", "Maintenance", "Mantenimiento"),
    ("warning_onMaintenanceDescription", "The service is under maintenance. Please come back later.",
     "El servicio está en mantenimiento. Vuelve más tarde."),
    ("preloadedWord_ok", "OK", "Aceptar"),
    ("warning_noInternetTitle", "No connection", "Sin conexión"),
    ("warning_noInternetDescription", "Check your internet connection.", "Comprueba tu conexión a internet."),
    ("warning_noInternetButton", "Retry", "Reintentar"),
    ("warning_duplicatedLoginTitle", "Signed in elsewhere", "Sesión iniciada en otro lugar"),
    ("warning_duplicatedLoginDescription", "Your account is in use on another device.",
     "Tu cuenta está en uso en otro dispositivo."),
    ("openingGohTitle", "A gate opens!", "¡Se abre una puerta!"),
    ("openingGohDescription", "{0} has opened. Summon your demons.", "{0} se ha abierto. Invoca a tus demonios."),
    ("closingGohTitle", "A gate closes", "Una puerta se cierra"),
    ("closingGohDescription", "{0} has closed. Collect your rewards.", "{0} se ha cerrado. Recoge tus premios."),
    ("demonsReadyTitle", "Demons ready", "Demonios listos"),
    ("demonsReadyDescription", "Your demons have finished their service.", "Tus demonios han terminado su servicio."),
    ("manaFullTitle", "Mana full", "Maná lleno"),
    ("manaFullDescription", "Your mana is full. Use it on techs!", "Tu maná está lleno. ¡Úsalo en técnicas!"),
    ("dailyTitle", "Daily chest", "Cofre diario"),
    ("dailyDescription", "A new day, a new chest.", "Un nuevo día, un nuevo cofre."),
    ("challengeAvailableTitle", "New challenge", "Nuevo desafío"),
    ("challengeAvailableDescription", "A new challenge awaits.", "Te espera un nuevo desafío."),
]

GATE_EVENTS = [
    ("A minor gate has torn open. Every summon feeds its heat.",
     "Se ha abierto una puerta menor. Cada invocación alimenta su calor."),
    ("A rare gate burns over the cities. Their walls are stronger.",
     "Una puerta rara arde sobre las ciudades. Sus murallas son más fuertes."),
    ("An epic gate: only seasoned demons may enter.",
     "Una puerta épica: solo los demonios curtidos pueden entrar."),
    ("A legendary gate over the capitals. Bring your strongest.",
     "Una puerta legendaria sobre las capitales. Trae a los más fuertes."),
]


def join_names(names, word):
    return names[0] if len(names) == 1 else ", ".join(names[:-1]) + " " + word + " " + names[-1]


def localization_documents(content_dir):
    ui = [(k, e, s) for k, e, s in UI_TEXTS]
    demon_texts = []
    for demon_id, _, _, _, _, name, name_es, desc, desc_es in DEMONS:
        demon_texts += [("demon_%d_name" % demon_id, name, name_es), ("demon_%d_desc" % demon_id, desc, desc_es)]
    gate_texts = [("goh_event_%d" % r, e, s) for r, (e, s) in enumerate(GATE_EVENTS)]
    for plan in plan_gates():
        names = [ZONE_NAMES[z] for z in plan["zones"]]
        kind, kind_es = GATE_KINDS[(plan["id"] - 1) % len(GATE_KINDS)]
        gate_texts.append(("goh_%d_name" % plan["id"], "%s of %s" % (kind, names[0]), "%s de %s" % (kind_es, names[0])))
        gate_texts.append(("goh_%d_zones" % plan["id"], "Threatens %s." % join_names(names, "and"),
                           "Amenaza a %s." % join_names(names, "y")))
    tech_texts = []
    for tech_id, _, (name, name_es, desc, desc_es, _, _) in all_tech_definitions():
        tech_texts += [("tech_%d_name" % tech_id, name, name_es), ("tech_%d_desc" % tech_id, desc, desc_es)]
    for cid, _, _, _, _, _, title, desc, title_es, desc_es in CHALLENGES:
        tech_texts += [("challenge_%d_title" % cid, title, title_es), ("challenge_%d_desc" % cid, desc, desc_es)]
    economy = []
    economy_path = os.path.join(content_dir, "economy", "localization.json")
    if os.path.exists(economy_path):
        with open(economy_path, encoding="utf-8") as f:
            economy = [(i["key"], i["eng"], i["esp"]) for i in json.load(f).get("items", [])]
    own = {k for k, _, _ in ui + demon_texts + gate_texts + tech_texts}
    economy = [entry for entry in economy if entry[0] not in own]

    def document(entries):
        return {"items": [{"key": k, "eng": e, "esp": s} for k, e, s in entries]}

    return {"localization": document(ui), "localization_2": document(demon_texts),
            "localization_3": document(gate_texts), "localization_4": document(tech_texts),
            "localization_5": document(economy)}


# ---------------------------------------------------------------------------------------------
# Balance estimate: the attack rules with live 60-second turns, three demons in the slots, no
# techs. Single precision is imitated where it moves results.

def f32(value):
    return struct.unpack("f", struct.pack("f", value))[0]


def dynamic(base, level):
    if level < 0:
        return base
    total = sum(f32(float(level) ** p) * m for p, m in enumerate(GOH_STATS_MULTIPLIERS))
    return max(0, round(total * base))


def simulate_gate(gate, zone_records, roster, level):
    """Minutes from opening until the population is wiped out (None: it survives), and the
    share killed at closing. roster: [(demon record, level)]."""
    zones = {z["id"]: z for z in zone_records}
    deaths = {zid: 0 for zid in gate["zones"]}
    military = {zid: dynamic(zones[zid]["militaryA"], level) for zid in gate["zones"]}
    culture = {zid: dynamic(zones[zid]["cultureA"], level) for zid in gate["zones"]}
    cap = int(round(gate["corruptionLimitMultiplier"] * GOH_CORRUPTION_LIMIT))
    corruption = gate["startingCorruption"]
    total = sum(zones[zid]["population"] for zid in gate["zones"])
    opens, closes = parse_date(gate["timeOpen"]), parse_date(gate["timeClose"])
    minutes = int((closes - opens).total_seconds() // 60)
    starts = [int((parse_date(w["timeStart"]) - opens).total_seconds() // 60) for w in gate["waves"]]
    for minute in range(minutes):
        current = [w for w, s in zip(gate["waves"], starts) if s <= minute]
        wave = max(current, key=lambda w: starts[gate["waves"].index(w)]) if current else {"zones": []}
        for demon, demon_level in roster:
            d_a, c_a = demon["destructionA"][demon_level], demon["corruptionA"][demon_level]
            for zid in wave["zones"]:
                population = zones[zid]["population"]
                alive = population - deaths[zid]
                destruction = (1.0 / ((military[zid] + 1) * 2)) * (5 * d_a) * 60 * 60
                spread = ((corruption / 30.0) + c_a) * (1.0 / (culture[zid] + 1)) * 60 * 30 * (alive / population) ** 4
                deaths[zid] += min(alive, math.ceil(destruction + spread))
            corruption = min(cap, corruption + c_a)
            if sum(deaths.values()) >= total:
                return minute + 1, 1.0
    return None, sum(deaths.values()) / total


def reference_roster(day, demon_records):
    """The three demons a steady player fields on a given day (see docs/balancing.md)."""
    by_id = {d["id"]: d for d in demon_records}
    if day < 3:
        picks, level = [1, 2, 3], 0 if day < 1 else 1
    elif day < 7:
        picks, level = [1, 2, 3], 2 + (day - 3) // 2
    elif day < 14:
        picks, level = [7, 1, 2], 4 + (day - 7) // 3
    elif day < 21:
        picks, level = [10, 7, 2], 6 + (day - 14) // 3
    else:
        picks, level = [13, 10, 8], 8 + (day - 21) // 3
    return [(by_id[i], min(level, LEVELS - 1)) for i in picks], level


def balance_report(documents):
    demon_records = documents["demons"]["demons"]
    zone_records = documents["zones"]["zones"]
    epoch = parse_date(EPOCH)
    lines = ["gate  day  rarity  zones  population   roster levels  gate level  wiped after    killed at close"]
    for gate in documents["goh"]["goh"]:
        day = int((parse_date(gate["timeOpen"]) - epoch).total_seconds() // 86400)
        roster, level = reference_roster(day, demon_records)
        gate_level = gate["rarity"] + level
        minutes, share = simulate_gate(gate, zone_records, roster, gate_level)
        population = sum(z["population"] for z in zone_records if z["id"] in gate["zones"])
        wiped = "%5.1f h" % (minutes / 60.0) if minutes else "   -   "
        lines.append("%4d  %3d  %-9s %3d  %11d   %-14s %6d      %-12s %6.1f %%" % (
            gate["id"], day, RARITIES[gate["rarity"]], len(gate["zones"]), population,
            "/".join("%d:L%d" % (d["id"], l) for d, l in roster), gate_level, wiped, share * 100))
    return "\n".join(lines)


# ---------------------------------------------------------------------------------------------

def write_json(path, value):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(value, f, ensure_ascii=False, indent=2)
        f.write("\n")


def build(content_dir):
    documents = {
        "globalConfig": global_config(),
        "demons": {"demons": demons()},
        "goh": {"goh": gates()},
        "zones": {"zones": zones()},
        "techs": {"techs": techs()},
        "challenges": challenges(),
    }
    documents.update(localization_documents(content_dir))
    return documents


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--content", default=os.path.join(os.path.dirname(__file__), "..", "..", "content"))
    parser.add_argument("--balance", action="store_true", help="print the balance estimate instead of writing")
    args = parser.parse_args()
    documents = build(args.content)
    if args.balance:
        print(balance_report(documents))
        return
    for key, value in documents.items():
        write_json(os.path.join(args.content, "title", key + ".json"), value)
    manifest_path = os.path.join(args.content, "manifest.json")
    manifest = {"epoch": EPOCH, "dateFields": list(DATE_FIELDS)}
    if os.path.exists(manifest_path):  # keep fields others appended
        with open(manifest_path, encoding="utf-8") as f:
            for field in json.load(f).get("dateFields", []):
                if field not in manifest["dateFields"]:
                    manifest["dateFields"].append(field)
    write_json(manifest_path, manifest)


if __name__ == "__main__":
    main()
