-- One-time setup of the database umbrak-server nodes share (run as a superuser, psql -f).
-- The role owns its database, so `umbrak-server migrate` can create and alter its tables;
-- nothing else gets access. Set the password with \password umbrak afterwards.
CREATE ROLE umbrak LOGIN;
CREATE DATABASE umbrak OWNER umbrak ENCODING 'UTF8' TEMPLATE template0;
REVOKE ALL ON DATABASE umbrak FROM PUBLIC;
\connect umbrak
REVOKE ALL ON SCHEMA public FROM PUBLIC;
ALTER SCHEMA public OWNER TO umbrak;
