// Mirror of the game's saved classes for the interop test. Built as Bowhold.exe so that the
// library name in our files ("Bowhold, Version=0.0.0.0, ...") resolves to this assembly.
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

[Serializable]
public class Userdata_PerStage { public int stageNum; public int defeatCount; }

[Serializable]
public class Userdata_DefeatEventData { public int stageNum; public bool is_activated; }

[Serializable]
public class UserDataClass {
    private bool is_BgmSoundoff;
    private bool is_EffectSoundoff;
    private int left_rewardad_time;
    private List<int> CurrentBowList;
    private int selectedBowNum;
    private int STRLv;
    private double STRExp;
    private int castleLv;
    private double Coin;
    public int stageNum;
    public List<Userdata_PerStage> UserStageList;
    public List<Userdata_DefeatEventData> UserEventList;

    public string Describe() {
        var s = "is_BgmSoundoff=" + is_BgmSoundoff + "\nis_EffectSoundoff=" + is_EffectSoundoff +
                "\nleft_rewardad_time=" + left_rewardad_time + "\nCurrentBowList=" +
                (CurrentBowList == null ? "null" : string.Join(",", CurrentBowList)) +
                "\nselectedBowNum=" + selectedBowNum + "\nSTRLv=" + STRLv + "\nSTRExp=" + STRExp.ToString("R") +
                "\ncastleLv=" + castleLv + "\nCoin=" + Coin.ToString("R") + "\nstageNum=" + stageNum + "\nUserStageList=";
        foreach (var e in UserStageList) s += e.stageNum + ":" + e.defeatCount + ";";
        s += "\nUserEventList=";
        foreach (var e in UserEventList) s += e.stageNum + ":" + e.is_activated + ";";
        return s + "\n";
    }

    // Make(3, 4, 1) with one value no record may hold.
    public static UserDataClass MakeUnsound(string kind) {
        var u = Make(3, 4, 1);
        if (kind == "nan_coins") u.Coin = double.NaN;
        if (kind == "inf_exp") u.STRExp = double.PositiveInfinity;
        if (kind == "empty_bows") u.CurrentBowList.Clear();
        if (kind == "duplicate_bows") for (int i = 0; i < 30000; i++) u.CurrentBowList.Add(2);  // the reader allows 65536 slots
        return u;
    }

    // A record with `stages` stage entries in a list of the given capacity (so capacity - stages
    // trailing nulls), and `events` event entries built by Add.
    public static UserDataClass Make(int stages, int capacity, int events) {
        var u = new UserDataClass();
        u.is_BgmSoundoff = true; u.left_rewardad_time = 123; u.selectedBowNum = 2;
        u.STRLv = 7; u.STRExp = 12.5; u.castleLv = 3; u.Coin = 9001; u.stageNum = stages;
        u.CurrentBowList = new List<int>(9); u.CurrentBowList.Add(0); u.CurrentBowList.Add(2); u.CurrentBowList.Add(5);
        u.UserStageList = new List<Userdata_PerStage>(capacity);
        for (int i = 0; i < stages; i++) u.UserStageList.Add(new Userdata_PerStage { stageNum = i, defeatCount = i * 3 });
        u.UserEventList = new List<Userdata_DefeatEventData>();
        for (int i = 0; i < events; i++) u.UserEventList.Add(new Userdata_DefeatEventData { stageNum = i * 2, is_activated = i % 2 == 0 });
        return u;
    }
}

public static class Program {
    public static int Main(string[] args) {
        if (args[0] == "read") {
            using (var fs = File.OpenRead(args[1])) {
                var u = (UserDataClass)new BinaryFormatter().Deserialize(fs);
                Console.Write(u.Describe());
            }
            return 0;
        }
        if (args[0] == "write-unsound") {
            // write-unsound DIR: records holding what no record may hold, one per file.
            foreach (var kind in new[] { "nan_coins", "inf_exp", "empty_bows", "duplicate_bows" })
                using (var fs = File.Create(Path.Combine(args[1], kind + ".dat")))
                    new BinaryFormatter().Serialize(fs, UserDataClass.MakeUnsound(kind));
            return 0;
        }
        // write DIR: one file per null-run form, named stages_capacity_events.dat, and its description.
        int[][] cases = { new[] {3, 4, 1}, new[] {2, 4, 2}, new[] {1, 4, 3}, new[] {5, 260, 0}, new[] {1, 300, 1}, new[] {0, 0, 0}, new[] {40, 64, 9} };
        foreach (var c in cases) {
            var u = UserDataClass.Make(c[0], c[1], c[2]);
            string name = Path.Combine(args[1], c[0] + "_" + c[1] + "_" + c[2]);
            using (var fs = File.Create(name + ".dat")) new BinaryFormatter().Serialize(fs, u);
            File.WriteAllText(name + ".txt", u.Describe());
        }
        return 0;
    }
}
