-- Gate rewards claimed (one per gate and player) and the client's own currency additions,
-- which a rolling daily cap counts. Instants are INTEGER ticks.

CREATE TABLE economy_gate_reward_claims (
    playfab_id TEXT NOT NULL,
    gate_id    INTEGER NOT NULL,
    item_id    TEXT NOT NULL,
    claimed    INTEGER NOT NULL,
    PRIMARY KEY (playfab_id, gate_id)
);

CREATE TABLE economy_client_additions (
    playfab_id TEXT NOT NULL,
    code       TEXT NOT NULL,
    added      INTEGER NOT NULL,
    amount     INTEGER NOT NULL
);
CREATE INDEX economy_client_additions_by_player ON economy_client_additions (playfab_id, code, added);
