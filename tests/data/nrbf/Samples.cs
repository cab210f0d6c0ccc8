// Writes the reference files the reader and writer tests compare against, with the platform's own
// BinaryFormatter: `mono Samples.exe DIR`. Built as Samples.exe, so the user library the files
// name is "Samples, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null".
using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

namespace SampleNs {

public enum Kind { None = 0, Wood = 1, Steel = 2 }

[Serializable]
public class Item {
    public int id;
    public string name;
    public float weight;
    public bool owned;
    public Item() {}
    public Item(int id, string name, float w, bool o) { this.id = id; this.name = name; weight = w; owned = o; }
}

[Serializable]
public class SaveRoot {
    public int coins;
    public float volume;
    public bool soundOn;
    public string playerName;
    public List<int> levelStars;
    public List<Item> items;
    public Item favourite;       // the same object as items[0]
    public string nickname;      // the same string object as playerName
    public Kind kind;
    public int[] rawInts;
    public List<int> emptyList;
    public List<Item> nullList;  // null
}

[Serializable] public struct Vec2 { public float x; public float y; }

[Serializable]
public class Holder {
    public List<int> a;        // two empty lists share the one static empty int[]
    public List<int> b;
    public string nullStr;
    public Vec2 pos;           // a struct member, written inline
    public List<string> names;
}

[Serializable] public class Node { public int value; public Node Next; }

[Serializable]
public class Primitives {
    public bool b; public byte u8; public sbyte i8; public char c; public short i16; public ushort u16;
    public int i32; public uint u32; public long i64; public ulong u64; public float f32; public double f64;
    public decimal dec; public DateTime when; public TimeSpan span;
}

[Serializable]
public class PrimitiveArrays {
    public bool[] bools; public byte[] bytes; public char[] chars; public short[] shorts; public long[] longs;
    public double[] doubles; public decimal[] decimals; public DateTime[] dates; public TimeSpan[] spans;
}

[Serializable]
public class BinaryArrays {
    public int[,] rect;
    public Array rectOffset;  // lower bounds 1, 1
    public int[][] jagged;
    public Array singleOffset;  // lower bound 1
}

[Serializable] public class Wrapper { public object boxed; public int? maybe; public int? none; public Vec2[] points; }

public static class Program {
    static string dir;

    static void Save(string name, object o) {
        using (var fs = new FileStream(Path.Combine(dir, name), FileMode.Create)) new BinaryFormatter().Serialize(fs, o);
    }

    static Item It(int id, string name, float w, bool o) { return new Item(id, name, w, o); }

    static void Lists() {
        var l5 = new List<int>();
        for (int i = 1; i <= 5; i++) l5.Add(i * 10);  // capacity 0 -> 4 -> 8, version 5
        Save("list_int_5_added.bin", l5);
        Save("list_int_empty.bin", new List<int>());
        Save("list_int_from_array.bin", new List<int>(new int[] { 7, 8, 9 }));
        var lm = new List<int>();
        lm.Add(1); lm.Add(2); lm.Add(3); lm.RemoveAt(0); lm[0] = 42; lm.Clear(); lm.Add(5);  // version 7, [5,3,3,0]
        Save("list_int_mutated.bin", lm);
        var l2 = new List<Item>();
        l2.Add(It(1, "bow", 1.5f, true));
        l2.Add(It(2, "arrow", 0.1f, false));
        Save("list_class_2.bin", l2);
        var l1 = new List<Item>();
        l1.Add(It(3, "x", 0f, false));
        Save("list_class_1.bin", l1);
        var lb = new List<bool>(); lb.Add(true);  // a type name of 128 bytes: two-byte length prefix
        Save("list_bool_1.bin", lb);
        var lf = new List<float>(); lf.Add(1.5f);  // 127 bytes: one-byte prefix
        Save("list_float_1.bin", lf);
    }

    static void NullRuns() {
        var it = It(1, "n", 0, false);
        Save("nulls_1.bin", new Item[] { it, null, it });
        var a255 = new Item[257]; a255[0] = it; a255[256] = it; Save("nulls_255.bin", a255);
        var a256 = new Item[258]; a256[0] = it; a256[257] = it; Save("nulls_256.bin", a256);
        var a300 = new Item[302]; a300[0] = It(4, "first", 1f, true); a300[301] = a300[0];
        Save("class_array_300_nulls.bin", a300);
    }

    static void Objects() {
        var root = new SaveRoot();
        root.coins = 1234; root.volume = 0.75f; root.soundOn = true;
        root.playerName = "Robin"; root.nickname = root.playerName;
        root.levelStars = new List<int>(new int[] { 3, 2, 3, 1, 0 });
        root.items = new List<Item>();
        root.items.Add(It(1, "bow", 1.5f, true));
        root.items.Add(It(2, "arrow", 0.1f, false));
        root.items.Add(It(3, "arrow", 0.1f, false));  // an equal string, a different object
        root.favourite = root.items[0];
        root.kind = Kind.Steel;
        root.rawInts = new int[] { -1, 0, 1 };
        root.emptyList = new List<int>();
        Save("save_root.bin", root);
        Save("long_string.bin", It(5, new string('a', 200) + "\u00e9\u20ac", 2f, true));
        var h = new Holder();
        h.a = new List<int>(); h.b = new List<int>();
        h.pos.x = 1f; h.pos.y = -2f;
        h.names = new List<string>(); h.names.Add("p"); h.names.Add(null); h.names.Add("q");
        Save("holder_edge.bin", h);
        var n = new Node(); n.value = 7; n.Next = n;
        Save("cycle.bin", n);
        var a = new Node(); var b = new Node(); a.Next = b; b.Next = a; b.value = 2;
        Save("cycle_pair.bin", new Node[] { a, b, a });
        Save("string_array.bin", new string[] { "first", null, "third", null, null, null, "first" });
        Save("empty_string.bin", It(6, "", 0, false));
    }

    static void Values() {
        var p = new Primitives();
        p.b = true; p.u8 = 200; p.i8 = -100; p.c = '\u00e9'; p.i16 = -30000; p.u16 = 60000;
        p.i32 = -2000000000; p.u32 = 4000000000; p.i64 = -9000000000000000000; p.u64 = 17446744973709521615;
        p.f32 = 3.5f; p.f64 = -0.1; p.dec = 4310865659943.575646355933126m;
        p.when = new DateTime(2020, 2, 29, 12, 30, 0, DateTimeKind.Utc); p.span = TimeSpan.FromMinutes(90);
        Save("primitives.bin", p);
        var pa = new PrimitiveArrays();
        pa.bools = new bool[] { true, false }; pa.bytes = new byte[] { 1, 2, 255 }; pa.chars = "h\u00e9".ToCharArray();
        pa.shorts = new short[] { -1, 2 }; pa.longs = new long[] { long.MinValue, long.MaxValue };
        pa.doubles = new double[] { 0.5, -1e300 }; pa.decimals = new decimal[] { 1.5m, -2m };
        pa.dates = new DateTime[] { new DateTime(2001, 1, 1) }; pa.spans = new TimeSpan[] { TimeSpan.FromSeconds(1) };
        Save("primitive_arrays.bin", pa);
        var ba = new BinaryArrays();
        ba.rect = new int[2, 3] { { 1, 2, 3 }, { 4, 5, 6 } };
        ba.rectOffset = Array.CreateInstance(typeof(int), new int[] { 5, 5 }, new int[] { 1, 1 });
        ba.jagged = new int[5][];
        for (int i = 0; i < 5; i++) ba.jagged[i] = new int[i];
        ba.singleOffset = Array.CreateInstance(typeof(int), new int[] { 3 }, new int[] { 1 });
        Save("binary_arrays.bin", ba);
        var w = new Wrapper(); w.boxed = 42; w.maybe = 3; w.points = new Vec2[2];
        Save("wrapper.bin", w);
        var table = new Hashtable(); table["one"] = 1; table["two"] = "2";
        Save("hashtable.bin", table);
        var list = new ArrayList(); list.Add(1); list.Add("s"); list.Add(null); list.Add(2.5);
        Save("arraylist.bin", list);
        Save("datetime.bin", new DateTime(1999, 12, 31, 23, 59, 59, DateTimeKind.Local));
        Save("decimal.bin", 79228162514264337593543950335m);
        Save("int32.bin", 42);
        Save("int32_array.bin", new int[] { 1, 2, 3 });
        Save("exception.bin", new NotSupportedException("not here"));
    }

    public static int Main(string[] args) {
        dir = args[0];
        Directory.CreateDirectory(dir);
        Lists();
        NullRuns();
        Objects();
        Values();
        return 0;
    }
}

}  // namespace SampleNs
